// Graphics: device contexts, pens, brushes, fonts, text, shapes, bitmaps
// and blits. Shapes and lines are drawn without anti-aliasing; text is
// anti-aliased in grey.
#pragma once

#include "platform/types.h"

using HGDIOBJ = void*;
using LPINT = int*;
PLATFORM_DECLARE_HANDLE(HPEN);
PLATFORM_DECLARE_HANDLE(HBRUSH);
PLATFORM_DECLARE_HANDLE(HFONT);
PLATFORM_DECLARE_HANDLE(HBITMAP);
PLATFORM_DECLARE_HANDLE(HRGN);
PLATFORM_DECLARE_HANDLE(HPALETTE);

// ------------------------------------------------------------- objects
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Brushes, pens and fonts share one run of numbers (0-5 brushes, 6-8 pens, 13 and 17 fonts), so
// the index alone tells GetStockObject which kind to return.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

HGDIOBJ GetStockObject(int object);
// Returns the object that was selected before. Callers keep it and select it back before they
// delete their own object or the context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// For pens, brushes, fonts and bitmaps; a context from CreateCompatibleDC goes to DeleteDC
// instead. Select the object out of its context first.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// The kind of object decides what out must point at: LOGPEN, LOGBRUSH, LOGFONTW or BITMAP, with
// bytes the size of that structure.
int GetObjectW(HGDIOBJ object, int bytes, LPVOID out);
DWORD GetObjectType(HGDIOBJ object);

// ---------------------------------------------------------------- pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_NULL 5

struct LOGPEN {
  UINT lopnStyle;
  // Only x carries the width; y is ignored.
  POINT lopnWidth;
  // A COLORREF keeps red in its low byte, the reverse of a section's pixels: pure red is
  // 0x000000FF here but 0x00FF0000 in the memory of CreateDIBSection.
  COLORREF lopnColor;
};

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);

// -------------------------------------------------------------- brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// ---------------------------------------------------------------- fonts
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the high four bits and the pitch in the low ones, so one byte holds both:
// FIXED_PITCH | FF_MODERN is 0x01 | 0x30 = 0x31.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

struct LOGFONTW {
  // Negative asks for a character height, positive for a cell height that includes the internal
  // leading. Nine points at 96 dots per inch is -(9 * 96 / 72) = -12.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The 32 characters include the NUL, which leaves 31 for the name.
  WCHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;
using LPLOGFONTW = LOGFONTW*;

HFONT CreateFontIndirectW(const LOGFONTW* font);

struct TEXTMETRICW {
  // Ascent plus descent, with the internal leading already inside. The external leading is not, so
  // lines of text are tmHeight + tmExternalLeading apart.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICW;
using LPTEXTMETRICW = TEXTMETRICW*;

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int chars, LPSIZE size);
// Fits as many characters as maxExtent allows (when fit is given) and
// stores the extent after each character in dx.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int chars, int maxExtent, LPINT fit, LPINT dx,
                           LPSIZE size);

struct ENUMLOGFONTEXW {
  // Has to stay the first member: a FONTENUMPROCW callback receives a LOGFONTW pointer, and only
  // at offset 0 can that pointer also stand for the whole record.
  LOGFONTW elfLogFont;
  WCHAR elfFullName[64];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
};
struct NEWTEXTMETRICW {
  // First for the same reason, as the callback's metrics argument is a TEXTMETRICW pointer.
  TEXTMETRICW metrics;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
#define TRUETYPE_FONTTYPE 0x0004
using FONTENUMPROCW = int (*)(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                              LPARAM param);
// Lists the font families (a fixed list, in order); every face listed can be
// created. Returns the last value the callback returned.
int EnumFontFamiliesExW(HDC dc, LPLOGFONTW filter, FONTENUMPROCW callback, LPARAM param,
                        DWORD flags);
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM param);

// -------------------------------------------------------- device contexts
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
// The number returned is what RestoreDC takes to come back to this state; 0 means failure.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);

// Its top byte is set, which no plain RGB colour has (white is 0x00FFFFFF), so it cannot be
// mistaken for a colour.
#define CLR_INVALID 0xFFFFFFFFu
#define TRANSPARENT 1
#define OPAQUE 2
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// These are fields to compare under a mask, not single bits: TA_CENTER (6) contains TA_RIGHT (2),
// and TA_BASELINE (24) contains TA_BOTTOM (8). Test (align & 6) == TA_RIGHT, since align &
// TA_RIGHT is also non-zero for centred text.
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin);

// Clipping within the context's own area, in logical coordinates.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
// Can only shrink the clip. Bracket it with SaveDC and RestoreDC to get the wider one back.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, LPRECT rect);

// ---------------------------------------------------------------- shapes
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// The right and bottom edges are left out: 0, 0, 10, 10 covers pixels 0 to 9 each way.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous);
// Starts at the current position, stops just short of x, y and makes that the new position, so
// successive calls join up.
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
// Dotted rectangle drawn by inverting pixels: drawn twice it disappears.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

// ------------------------------------------------------------------ text
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
// Here dx holds the advance of each character, while GetTextExtentExPointW stores running totals.
// Its 7, 12, 20 must become 7, 5, 8 before being passed on.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT chars,
                 const int* dx);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int chars);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// This and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Draws nothing and writes the measured size into the rectangle, which is why DrawTextW takes it
// non-const.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000
int DrawTextW(HDC dc, LPCWSTR text, int chars, LPRECT rect, UINT format);

// --------------------------------------------------------------- bitmaps
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // The sign gives the row order: positive is bottom-up, negative is top-down with the first row
  // in memory at the top.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  // Blue comes first in memory, so on a little-endian machine the four bytes read as one
  // 0x00RRGGBB value.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
#define BI_RGB 0
#define DIB_RGB_COLORS 0

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// 32-bit top-down or bottom-up sections; *bits points at the pixels
// (0x00RRGGBB each), rows bmWidthBytes apart.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// The third byte from the right is the truth table of the operation, built from pattern 0xF0,
// source 0xCC and destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, and SRCINVERT is 0xCC ^ 0xAA =
// 0x66.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
// Has no source, so only codes that ignore one fit: PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and
// WHITENESS. The pattern is the brush selected in the context.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Copies the source without the pixels of the transparent colour.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HANDLE source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparent);
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight, UINT transparent);
