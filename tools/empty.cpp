// Lets the game library build when the chosen game folders hold only headers.
