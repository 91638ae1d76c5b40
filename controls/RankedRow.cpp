#include "controls/RankedRow.h"

using namespace platform;

void AddRankedRow(Listbox& list, int32_t rank, const RecordSet& record) {
  list.AddRow(Str(rank));
  const int32_t row = list.LastIndex();
  list.SetCellBold(row, 0, true);
  list.SetCell(row, 1, record.IdxField(1)->StringValue());
  list.SetCell(row, 2, record.IdxField(3)->StringValue());
  list.SetCell(row, 3, record.IdxField(4)->StringValue());
  list.SetRowTag(row, record.IdxField(2)->StringValue());
}
