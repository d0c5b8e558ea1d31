/*
 * Converts between the report definition held in memory and the profile record, and keeps the two
 * in step. While the model holds a definition, requests return that same object with whatever
 * edits it has; otherwise a new one is filled from the profile. Saving reads the stored record
 * again before changing it, because the record also holds settings the definition does not own.
 */
#include "model/ReportDefinitionStore.h"

#include "model/CKVModel.h"
#include "model/CKVPreferences.h"
#include "model/DateUtils.h"

namespace {

// No date stays the all-zero SYSTEMTIME a new profile has.
SYSTEMTIME StoredDate(PalmDateTime time) {
  SYSTEMTIME date{};
  if (time != 0) PalmDateTimeToSystemTime(time, date);
  return date;
}

}  // namespace

ReportDefinition* ReportDefinitionStore::GetReportDefinition(CKVModel& model) {
  if (ReportDefinition* held = model.GetReportDefinition()) return held;
  ReportDefinition* definition = model.MakeReportDefinition();
  if (definition == nullptr) return nullptr;
  ReportDataRecord record;
  if (const CKVPreferences* settings = model.GetSettings(); settings && settings->GetReportData(record))
    *definition = FromRecord(record);
  return definition;
}

void ReportDefinitionStore::SaveReportDefinition(CKVModel& model, const ReportDefinition& definition) {
  if (ReportDefinition* held = GetReportDefinition(model)) *held = definition;
  CKVPreferences* settings = model.GetSettings();
  if (settings == nullptr) return;
  // SetReportData takes a whole record, so the stored one is read over the defaults before
  // ToRecord replaces its six fields; without the read, every save would reset the font and row
  // colour.
  ReportDataRecord record = ReportDataRecord::Defaults(0);
  settings->GetReportData(record);
  ToRecord(definition, record);
  settings->SetReportData(record);
}

ReportDefinition ReportDefinitionStore::FromRecord(const ReportDataRecord& record) {
  ReportDefinition definition{};
  definition.type = static_cast<std::uint8_t>(record.by);
  definition.datePreset = static_cast<std::uint8_t>(record.periodPreset);
  definition.showEmpty = record.showEmpty != 0 ? 1 : 0;
  definition.start = SystemTimeToPalmDateTime(record.start);
  definition.end = SystemTimeToPalmDateTime(record.end);
  definition.signFilter = static_cast<std::uint8_t>(record.signFilter);
  definition.accountIndex = record.accountIndex;
  return definition;
}

// Leaves signFilter alone although FromRecord loads it, so a filter changed in the definition is
// not stored by SaveReportDefinition.
void ReportDefinitionStore::ToRecord(const ReportDefinition& definition, ReportDataRecord& record) {
  record.accountIndex = definition.accountIndex;
  record.by = definition.type;
  record.periodPreset = definition.datePreset;
  record.start = StoredDate(definition.start);
  record.end = StoredDate(definition.end);
  record.showEmpty = definition.showEmpty;
}

void ReportDefinitionStore::SetDays(ReportDefinition& definition, const SYSTEMTIME& first,
                                    const SYSTEMTIME& last) {
  definition.start = GetDayBoundary(SystemTimeToPalmDateTime(first), kDayBoundaryStart);
  definition.end = GetDayBoundary(SystemTimeToPalmDateTime(last), kDayBoundaryEnd);
}

// signFilter does not count here: a zeroed definition with filter 1 is still undefined, while
// account -1 alone makes it defined.
bool ReportDefinitionStore::IsUndefined(const ReportDefinition& definition) {
  return definition.accountIndex == 0 && definition.type == 0 && definition.datePreset == 0 &&
         definition.showEmpty == 0 && definition.start == 0 && definition.end == 0;
}
