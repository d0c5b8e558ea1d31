/*
 * Keeps the reminder's texts, menu and picture in constant tables that one call hands to the
 * platform. The picture is computed during static initialisation, so it is ready when main makes
 * that call. Its table entry holds only a pointer to the pixels, which last as long as the
 * program.
 */
#include "ReminderResources.h"

#include <array>

#include "platform/win32.h"

namespace {

const platform::StringResource kStrings[] = {
    {IDS_REMINDER_TITLE, u"KoravelReminder"},
    {IDS_REMINDER_TEXT, u"There are several upcoming transactions due in Koravel application."},
    {IDS_REMINDER_HEADING, u"Upcoming Transactions"},
    {IDS_PRODUCT_NAME, u"Koravel"},
};

const platform::MenuResourceItem kMenuItems[] = {
    {0, MF_STRING, IDM_REMINDER_DONE, u"Done"},
    {0, MF_POPUP, 0, u"Menu"},
    {1, MF_STRING, IDM_REMINDER_SNOOZE, u"Snooze"},
    {1, MF_STRING, IDM_REMINDER_GOTO, u"Goto"},
};
const platform::MenuResource kMenus[] = {{IDM_REMINDER, kMenuItems, std::size(kMenuItems)}};

// A calendar page: blue binding over a white sheet with a grid of days,
// the due day marked in red.
std::array<DWORD, kReminderPictureSize * kReminderPictureSize> DrawPicture() {
  std::array<DWORD, kReminderPictureSize * kReminderPictureSize> pixels{};
  constexpr DWORD kWhite = 0xFFFFFF, kBlue = 0x2050A0, kGrey = 0x808080, kRed = 0xD02020;
  for (int y = 0; y < kReminderPictureSize; ++y) {
    for (int x = 0; x < kReminderPictureSize; ++x) {
      const bool border = x < 4 || x > 43 || y < 4 || y > 43;
      const bool edge = x == 4 || x == 43 || y == 43;
      // The border test comes first, then the edge, so the grey sides also run down beside the
      // blue binding.
      DWORD colour = border ? kWhite : edge ? kGrey : y < 14 ? kBlue : kWhite;
      // Lines fall at x = 11, 18, 25, 32, 39 and y = 20, 27, 34, 41, leaving cells six pixels
      // wide.
      const bool gridLine = y >= 14 && y < 43 && x > 4 && x < 43 && ((x - 5) % 7 == 6 || (y - 14) % 7 == 6);
      if (gridLine) colour = kGrey;
      if (x >= 26 && x < 32 && y >= 28 && y < 34) colour = kRed;
      // Row by row from the top: x = 26, y = 28 lands at 28 * 48 + 26 = 1370.
      pixels[y * kReminderPictureSize + x] = colour;
    }
  }
  return pixels;
}

const std::array<DWORD, kReminderPictureSize * kReminderPictureSize> kPicture = DrawPicture();
const platform::BitmapResource kBitmaps[] = {
    {IDB_REMINDER_PICTURE, kReminderPictureSize, kReminderPictureSize, kPicture.data()}};

}  // namespace

void RegisterReminderResources() {
  platform::RegisterStringTable(kStrings, std::size(kStrings));
  platform::RegisterMenuResources(kMenus, std::size(kMenus));
  platform::RegisterBitmapResources(kBitmaps, std::size(kBitmaps));
}
