# trayicon tests
