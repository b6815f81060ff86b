#pragma once

// The festival's answers to the floors below: the kitchen asks a festival run played in it
// whether its shift has begun and whose stock it draws on. Registered once for the process
// (idempotent).
void ConnectFestivalHooks();
