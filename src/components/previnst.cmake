# previnst
