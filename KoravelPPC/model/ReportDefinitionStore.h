// The run's report definition and its stored form, the profile value
// "Report Data": built from the value on first use, written back field by
// field so that the record's font, row colour and chart side stay as they are.
#pragma once

#include "model/ReportDataRecord.h"
#include "model/ReportDefinition.h"

class CKVModel;

class ReportDefinitionStore {
 public:
  // The model's definition, made from "Report Data" on the first call (a
  // missing or damaged value gives a zeroed one); null when out of memory.
  static ReportDefinition* GetReportDefinition(CKVModel& model);
  // Copies `definition` over the model's and writes its account, By,
  // period, dates and show-empty into "Report Data". Without a settings
  // object only the model's copy changes.
  static void SaveReportDefinition(CKVModel& model, const ReportDefinition& definition);

  static ReportDefinition FromRecord(const ReportDataRecord& record);
  // The six fields the definition owns; the rest of the record is kept.
  static void ToRecord(const ReportDefinition& definition, ReportDataRecord& record);
  // A custom range of whole days: 00:00:00 of `first`, 23:59:59 of `last`.
  static void SetDays(ReportDefinition& definition, const SYSTEMTIME& first, const SYSTEMTIME& last);
  // True when nothing was ever defined (a new profile's zeroed record).
  static bool IsUndefined(const ReportDefinition& definition);
};
