# main window, tray window, program entry
