// Whether an OFX date-time text can be stored as a PalmDateTime.
#pragma once

namespace finlet {

// As CFinlet::OfxDateTimeToPalmDateTime(text) != 0, without the device
// zone's lookup for an instant days inside the range a PalmDateTime holds,
// which no zone's offset takes out of it.
bool IsStorableDateTime(const char* text);

}  // namespace finlet
