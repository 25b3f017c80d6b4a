/*
 * Defines the global settings, which start as a copy of default_settings.
 */
#include "qel/control/settings.h"

Settings settings = default_settings;
