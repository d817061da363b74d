# main window / tray window / start-up tests
