# mailit
