// a folder the table does not know
