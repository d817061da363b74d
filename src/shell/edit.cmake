# tagline editor window
