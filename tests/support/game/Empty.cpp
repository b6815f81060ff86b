// Keeps the game test-support library non-empty until helpers are added here.
