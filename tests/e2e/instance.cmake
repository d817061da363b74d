# instance guard end-to-end tests
