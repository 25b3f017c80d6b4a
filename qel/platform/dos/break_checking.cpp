/*
 * Passes the break-checking switch straight on to the DOS service layer.
 */
#include "qel/platform/break_checking.h"

#include "qel/platform/dos/dos_services.h"

void set_break_checking(bool on) { dos_set_break_checking(on); }
