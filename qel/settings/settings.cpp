/*
 * Defines the one settings record, which starts out as default_settings.
 */
#include "qel/settings/settings.h"

Settings settings = default_settings;
