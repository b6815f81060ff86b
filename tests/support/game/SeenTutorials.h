#pragma once

namespace testsupport {

// The menu's and the stage pages' tutorials stored as seen, so that a test of another
// feature finds the menu and the pages free; a tutorial's own test clears its flag.
void MarkMenuTutorialsSeen();

} // namespace testsupport
