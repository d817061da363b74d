# previnst tests
