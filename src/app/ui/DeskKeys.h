#pragma once

class TfrmMain;

// The desk by keyboard alone: keys for the frequent commands (shown in the tool tips),
// F5 to reload the lists, F10 to open the menu, Enter or F2 to load a stored receipt and
// Delete to delete it, and a room box that takes a typed number in place of the one it
// shows.
void InstallDeskKeys(TfrmMain *desk);
