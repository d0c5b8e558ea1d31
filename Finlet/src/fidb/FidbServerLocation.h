#pragma once

class HttpRequest;

// Points the request at the FI-directory server: the URL of the registry
// value "Fidb Server" when it is set, else the built-in server over HTTPS.
void SetFidbServer(HttpRequest& request);
