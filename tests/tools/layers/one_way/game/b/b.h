// b includes nothing of a
