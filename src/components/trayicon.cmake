# trayicon
