#include "screens/KVOnlineRequests.h"

namespace {

// Set while the program's libraries load; constant-initialised before that.
KVOnlineRequests* g_offered = nullptr;

}  // namespace

KVOnlineRequests* KVOnlineRequests::Offered() { return g_offered; }

void KVOnlineRequests::Offer(KVOnlineRequests* requests) { g_offered = requests; }
