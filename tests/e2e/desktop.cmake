# desktop program end-to-end tests
