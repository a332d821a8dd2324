#pragma once
// Stand-in for the platform beep until it exists: FOLDRIX_BEEP_LOG gets
// "BEEP <hz> <ms>" lines.
void DosBeep(int hz, int ms);
