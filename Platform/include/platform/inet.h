// The internet client calls (a WinINet subset for HTTP and HTTPS) and the
// Connection Manager. Server certificates are always verified, against the
// system's trusted authorities plus the file named by KORAVEL_CA_FILE.
// Proxies come from http_proxy, https_proxy and no_proxy.
#pragma once

#include "platform/types.h"

using HINTERNET = void*;
using INTERNET_PORT = WORD;

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3

#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_SERVICE_HTTP 3

#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_SECURE 0x00800000u
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u

#define HTTP_ADDREQ_FLAG_ADD 0x20000000u
#define HTTP_ADDREQ_FLAG_REPLACE 0x80000000u

#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_RAW_HEADERS_CRLF 22
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u

// Options: time-outs in milliseconds.
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6

#define ERROR_INTERNET_TIMEOUT 12002L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_INVALID_URL 12005L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007L
#define ERROR_INTERNET_PROTOCOL_NOT_FOUND 12008L
#define ERROR_INTERNET_INVALID_OPTION 12009L
#define ERROR_INTERNET_INVALID_OPERATION 12016L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019L
#define ERROR_INTERNET_CANNOT_CONNECT 12029L
#define ERROR_INTERNET_CONNECTION_ABORTED 12030L
#define ERROR_INTERNET_CONNECTION_RESET 12031L
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037L
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038L
#define ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED 12044L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_INVALID_SERVER_RESPONSE 12152L
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157L

struct INTERNET_BUFFERSW {
  DWORD dwStructSize;
  INTERNET_BUFFERSW* Next;
  LPCWSTR lpcszHeader;
  DWORD dwHeadersLength;
  DWORD dwHeadersTotal;
  LPVOID lpvBuffer;
  DWORD dwBufferLength;
  DWORD dwBufferTotal;
  DWORD dwOffsetLow;
  DWORD dwOffsetHigh;
};
using LPINTERNET_BUFFERSW = INTERNET_BUFFERSW*;

// Failures return null or FALSE with the code in GetLastError().
DWORD InternetAttemptConnect(DWORD reserved);
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass,
                        DWORD flags);
HINTERNET InternetConnectW(HINTERNET internet, LPCWSTR serverName, INTERNET_PORT port,
                           LPCWSTR userName, LPCWSTR password, DWORD service, DWORD flags,
                           DWORD_PTR context);
HINTERNET HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR objectName,
                           LPCWSTR version, LPCWSTR referrer, LPCWSTR* acceptTypes, DWORD flags,
                           DWORD_PTR context);
// Header lines separated by CR LF; length in characters, or -1 (as DWORD)
// for a NUL-terminated text.
BOOL HttpAddRequestHeadersW(HINTERNET request, LPCWSTR headers, DWORD length, DWORD modifiers);
// Sends the request with a whole body (may be null) at once.
BOOL HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headersLength, LPVOID optional,
                      DWORD optionalLength);
// Starts a request whose body of dwBufferTotal bytes follows through
// InternetWriteFile; HttpEndRequestW completes it and waits for the answer.
BOOL HttpSendRequestExW(HINTERNET request, LPINTERNET_BUFFERSW buffersIn,
                        LPINTERNET_BUFFERSW buffersOut, DWORD flags, DWORD_PTR context);
BOOL InternetWriteFile(HINTERNET file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD written);
BOOL HttpEndRequestW(HINTERNET request, LPINTERNET_BUFFERSW buffersOut, DWORD flags,
                     DWORD_PTR context);
// HTTP_QUERY_RAW_HEADERS_CRLF: every header block received (an interim
// 100 Continue block included), each line ending in CR LF, each block ended by
// an empty line. A short buffer gives ERROR_INSUFFICIENT_BUFFER and the size
// needed (with the NUL) in *bufferLength.
BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength,
                    LPDWORD index);
// *read 0 with TRUE at the end of the body.
BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD bytesToRead, LPDWORD read);
// The bytes of the body that InternetReadFile hands out without waiting;
// waits for some when none have arrived, 0 at the end of the body. flags
// and context must be 0.
BOOL InternetQueryDataAvailable(HINTERNET file, LPDWORD bytesAvailable, DWORD flags, DWORD_PTR context);
BOOL InternetSetOptionW(HINTERNET internet, DWORD option, LPVOID buffer, DWORD bufferLength);
BOOL InternetCloseHandle(HINTERNET internet);

// ------------------------------------------------------- Connection Manager
#define CONNMGR_PARAM_GUIDDESTNET 0x1
#define CONNMGR_PARAM_MAXCOST 0x2
#define CONNMGR_PARAM_MINRCVBW 0x4
#define CONNMGR_PARAM_MAXCONNLATENCY 0x8

#define CONNMGR_FLAG_PROXY_HTTP 0x1
#define CONNMGR_FLAG_PROXY_WAP 0x2
#define CONNMGR_FLAG_PROXY_SOCKS4 0x4
#define CONNMGR_FLAG_PROXY_SOCKS5 0x8

#define CONNMGR_PRIORITY_USERINTERACTIVE 0x08000

#define CONNMGR_STATUS_UNKNOWN 0x00
#define CONNMGR_STATUS_CONNECTED 0x10
#define CONNMGR_STATUS_DISCONNECTED 0x20
#define CONNMGR_STATUS_WAITINGCONNECTION 0x40

struct CONNMGR_CONNECTIONINFO {
  DWORD cbSize;
  DWORD dwParams;
  DWORD dwFlags;
  DWORD dwPriority;
  BOOL bExclusive;
  BOOL bDisabled;
  GUID guidDestNet;
  HWND hWnd;
  UINT uMsg;
  LPARAM lParam;
  ULONG ulMaxCost;
  ULONG ulMinRcvBw;
  ULONG ulMaxConnLatency;
};

struct CONNMGR_DESTINATION_INFO {
  GUID guid;
  WCHAR szDescription[128];
  BOOL fSecure;
};

// The HTTP proxy extension's configuration record (1,288 bytes).
#define CMPROXY_PROXYSERVER_LENGTH 256
#define CMPROXY_USERNAME_LENGTH 32
#define CMPROXY_PASSWORD_LENGTH 32
#define CMPROXY_PROXYOVERRIDE_LENGTH 64
#define CMPROXY_EXTRAINFO_LENGTH 256
#define CONNMGR_PROXY_TYPE_HTTP 0x1
struct PROXY_CONFIG {
  DWORD dwType;
  BOOL dwEnable;
  WCHAR szProxyServer[CMPROXY_PROXYSERVER_LENGTH];
  WCHAR szUsername[CMPROXY_USERNAME_LENGTH];
  WCHAR szPassword[CMPROXY_PASSWORD_LENGTH];
  WCHAR szProxyOverride[CMPROXY_PROXYOVERRIDE_LENGTH];
  WCHAR szExtraInfo[CMPROXY_EXTRAINFO_LENGTH];
};
static_assert(sizeof(PROXY_CONFIG) == 1288);

// {AF96B0BD-A481-482C-A094-A8448767A0C0}
inline constexpr GUID IID_ConnPrv_IProxyExtension = {
    0xAF96B0BD, 0xA481, 0x482C, {0xA0, 0x94, 0xA8, 0x44, 0x87, 0x67, 0xA0, 0xC0}};
// The destination network "The Internet".
inline constexpr GUID IID_DestNetInternet = {
    0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

// Maps a URL to the index of its destination network.
HRESULT ConnMgrMapURL(LPCWSTR url, UINT* index, DWORD* reserved);
HRESULT ConnMgrEnumDestinations(int index, CONNMGR_DESTINATION_INFO* info);
// Reports a connection at once when the network is available. With
// CONNMGR_FLAG_PROXY_HTTP the connection goes through the HTTP proxy of the
// environment, when one is set.
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection,
                                       DWORD timeout, DWORD* status);
HRESULT ConnMgrConnectionStatus(HANDLE connection, DWORD* status);
// cache: non-zero keeps the connection for later requests.
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);
// With the proxy extension's identifier and a PROXY_CONFIG record: fills in
// the HTTP proxy of the connection (E_FAIL when none is in use).
HRESULT ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD* index,
                               DWORD msg1, DWORD msg2, BYTE* params, ULONG paramSize);

namespace platform::test {
// Makes the Connection Manager report that no connection can be made.
void SetNetworkAvailable(bool available);
}  // namespace platform::test
