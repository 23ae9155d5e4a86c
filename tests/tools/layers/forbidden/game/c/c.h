// c includes nothing of ours
