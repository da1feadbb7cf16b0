// Framework utilities of the game.
