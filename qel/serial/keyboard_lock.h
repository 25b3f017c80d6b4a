// Locking the keyboard out while the download runs: every key is taken from the controller and
// thrown away, so nothing typed reaches DOS or the BIOS.
#pragma once

void keyboard_lock();
void keyboard_unlock();
