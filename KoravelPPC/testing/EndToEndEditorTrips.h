// The views the transaction editor opens, each visited and left by its
// Done through the built program's input as a person would: the memo, the
// payee, class and category lists (with a new category's icon chooser),
// the currency conversion, the split lines and, for a scheduled
// transaction, the periodicity. For the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "testing/EndToEndProgram.h"

namespace e2e {

class EditorTrips {
 public:
  explicit EditorTrips(const Koravel& program) : program_(program) {}

  // The payee of the item the editor shows, once it is shown.
  std::string OpenedPayee() const {
    if (!program_.WaitForWindow("EditTransactionsView \"")) return "";
    return WindowText(program_.Tree(), "EDIT", kPayeeField).value_or("");
  }
  // The editor comes back from every trip with `payee`; `memo` is typed
  // into the memo on the way. Done then goes back to `opener`.
  void KeepThroughEveryTrip(const std::string& payee, bool scheduled, const std::string& memo,
                            const std::string& opener) const {
    ASSERT_EQ(payee, OpenedPayee()) << program_.Tree();
    for (const auto& [name, trip] : Trips(scheduled, memo)) {
      SCOPED_TRACE(name);
      ASSERT_NO_FATAL_FAILURE(trip());
      ASSERT_NO_FATAL_FAILURE(Wait("EditTransactionsView"));
      const std::string tree = program_.Tree();
      EXPECT_EQ(payee, WindowText(tree, "EDIT", kPayeeField).value_or("")) << tree;
      EXPECT_TRUE(FocusInSight(tree)) << tree;
    }
    ASSERT_TRUE(program_.Do("softkey left"));
    ASSERT_NO_FATAL_FAILURE(Wait(opener));
  }

  // The control with the focus lies within the editor, where it is seen.
  static bool FocusInSight(const std::string& tree) {
    std::optional<Box> view = FindWindow(tree, "EditTransactionsView ");
    for (const std::string& line : Lines(tree)) {
      if (line.size() < 8 || line.compare(line.size() - 8, 8, " focused") != 0) continue;
      std::optional<Box> focused = BoxOf(Trimmed(line));
      return view && focused && focused->top >= view->top && focused->bottom <= view->bottom;
    }
    return false;
  }

 private:
  static constexpr int kPayeeField = 1204;
  static constexpr int kPayeeList = 1205;
  static constexpr int kAmountField = 1208;
  static constexpr int kCategoryField = 1209;
  static constexpr int kClassField = 1210;
  static constexpr int kScheduleLine = 1203;
  static constexpr int kLongestList = 60;  // Down or Up presses that reach a list's end
  static constexpr int kLongestForm = 12;  // Up or Down presses that reach the editor's first or last field

  using Trip = std::function<void()>;

  void Wait(const std::string& windowClass) const {
    ASSERT_TRUE(program_.WaitForWindow(windowClass + " \"")) << windowClass << "\n" << program_.Tree();
  }
  void Menu(int item, int items) const {
    ASSERT_TRUE(program_.Do("softkey right"));
    ASSERT_TRUE(program_.ChooseMenuItem(item, items));
  }
  void Keys(const std::string& key, int times) const {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(program_.Do("key " + key));
  }
  // The control's box while the editor shows it whole.
  std::optional<Box> BoxInSight(const std::string& windowClass, int id) const {
    const std::string tree = program_.Tree();
    std::optional<Box> view = FindWindow(tree, "EditTransactionsView ");
    std::optional<std::string> line = ControlLine(tree, windowClass, id);
    std::optional<Box> box = line ? BoxOf(*line) : std::nullopt;
    if (!view || !box || box->top < view->top || box->bottom > view->bottom) return std::nullopt;
    return box;
  }
  // A tap on the control, brought into sight first by moving the focus up
  // or down, as the form scrolls to the field that takes it.
  void TapControl(const std::string& windowClass, int id) const {
    for (const char* key : {"up", "down"})
      for (int i = 0; i < kLongestForm && !BoxInSight(windowClass, id); ++i)
        ASSERT_TRUE(program_.Do(std::string("key ") + key));
    std::optional<Box> box = BoxInSight(windowClass, id);
    ASSERT_TRUE(box && program_.Tap(box->x(), box->y())) << id << "\n" << program_.Tree();
  }
  // A list's first or last entry: "-SPLIT-", "Edit Category...", ...
  void ChooseEnd(int id, const std::string& key) const {
    ASSERT_NO_FATAL_FAILURE(TapControl("COMBOBOX", id));
    ASSERT_TRUE(program_.WaitForWindow("ComboLBox ")) << program_.Tree();
    ASSERT_NO_FATAL_FAILURE(Keys(key, kLongestList));
    ASSERT_TRUE(program_.Do("key enter"));
  }
  // The last entry of a list opens its list editor, whose Done comes back.
  Trip ListEditor(int id, const std::string& editor) const {
    return [=, this] {
      ASSERT_NO_FATAL_FAILURE(ChooseEnd(id, "down"));
      ASSERT_NO_FATAL_FAILURE(Wait(editor));
      ASSERT_TRUE(program_.Do("softkey left"));
    };
  }

  std::vector<std::pair<std::string, Trip>> Trips(bool scheduled, const std::string& memo) const {
    std::vector<std::pair<std::string, Trip>> trips = {
        {"memo",
         [=, this] {
           ASSERT_NO_FATAL_FAILURE(TapControl("EDIT", kAmountField));
           ASSERT_NO_FATAL_FAILURE(Keys("down", 3));  // category, class, memo
           ASSERT_TRUE(program_.Do("key enter"));
           ASSERT_NO_FATAL_FAILURE(Wait("EditMemo"));
           ASSERT_TRUE(program_.Do("text " + memo));
           ASSERT_TRUE(program_.Do("softkey left"));
         }},
        {"payee list", ListEditor(kPayeeList, "EditPayees")},
        {"class list", ListEditor(kClassField, "EditClasses")},
        // The category list, a new category's icon there, and the form left.
        {"category list and icon",
         [this] {
           ASSERT_NO_FATAL_FAILURE(ChooseEnd(kCategoryField, "down"));
           ASSERT_NO_FATAL_FAILURE(Wait("EditCategories"));
           ASSERT_NO_FATAL_FAILURE(Menu(0, 3));  // New
           ASSERT_NO_FATAL_FAILURE(Wait("CommonAddEdit"));
           ASSERT_NO_FATAL_FAILURE(Menu(0, 2));  // Icon
           ASSERT_NO_FATAL_FAILURE(Wait("ChooseIconView"));
           ASSERT_TRUE(program_.Do("softkey left"));
           ASSERT_NO_FATAL_FAILURE(Wait("CommonAddEdit"));
           ASSERT_NO_FATAL_FAILURE(Menu(1, 2));  // Cancel
           ASSERT_NO_FATAL_FAILURE(Wait("EditCategories"));
           ASSERT_TRUE(program_.Do("softkey left"));
         }},
        {"currency",
         [=, this] {
           // Purge, Delete, Convert Currency, Cancel; scheduled: Convert, Cancel.
           ASSERT_NO_FATAL_FAILURE(scheduled ? Menu(0, 2) : Menu(2, 4));
           ASSERT_NO_FATAL_FAILURE(Wait("ConvertCurrency"));
           ASSERT_TRUE(program_.Do("softkey left"));
         }},
        {"split",
         [this] {
           ASSERT_NO_FATAL_FAILURE(ChooseEnd(kCategoryField, "up"));
           ASSERT_NO_FATAL_FAILURE(Wait("SplitTransaction"));
           ASSERT_TRUE(program_.Do("softkey left"));
         }},
    };
    if (scheduled)
      trips.emplace_back("periodicity", [this] {
        ASSERT_NO_FATAL_FAILURE(TapControl("LISTBOX", kScheduleLine));
        ASSERT_NO_FATAL_FAILURE(Wait("ChangeRepeat"));
        ASSERT_TRUE(program_.Do("softkey left"));
      });
    return trips;
  }

  const Koravel& program_;
};

}  // namespace e2e
