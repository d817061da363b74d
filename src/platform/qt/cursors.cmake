# The screen cursor table.
