// The download proper: taking the machine over, both stages, the configuration script, and giving
// the machine back. Runs once the settings are confirmed; leaves the outcome in status.
#pragma once

void download_firmware();
