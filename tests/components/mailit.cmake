# mailit tests
