// Sends the modem commands of "qmb.cfg", one line at a time, and echoes the modem's replies.
#pragma once

// Does nothing when the file cannot be opened. Never changes the run's status.
void run_config_script();
