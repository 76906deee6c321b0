/*
 * Keeps client record pointers in one growable static array, whose null records pointer means that
 * no list exists. Append and Free return false until Create has succeeded, and again after
 * Destroy. Once Append returns true the list owns the record, and Free or Destroy deletes it.
 * Nothing here locks, so calls must not overlap.
 */
#include "server/client_list.hpp"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string_view>

#include "platform/faults.hpp"
#include "server/allocation.hpp"

namespace quillet::clients {
namespace {

struct List {
  std::size_t count = 0;
  std::size_t capacity = 0;
  hostapi::CCpClient** records = nullptr;
};
List gList;

// Tells a watching test which record is freed, by its address in
// hexadecimal without leading zeros. Written by hand: std::to_chars' digit
// table would be a unique symbol, and a library holding one is never unloaded.
void NoteFreed(const hostapi::CCpClient* record) {
  if (!platform::faults::Watching()) return;
  // Two digits per byte fit the largest address. They are filled in from the end, so 0x1a3 stores
  // 3, then a, then 1.
  char address[2 * sizeof(std::uintptr_t)];
  std::size_t start = sizeof address;
  std::uintptr_t rest = reinterpret_cast<std::uintptr_t>(record);
  do {
    address[--start] = "0123456789abcdef"[rest % 16];
    rest /= 16;
  } while (rest != 0);
  platform::faults::Note(Site::QuilletClientRecordFreed, std::string_view(address + start, sizeof address - start));
}

void FreeRecord(hostapi::CCpClient* record) {
  NoteFreed(record);
  delete record;
}

}  // namespace

bool Create() {
  // A repeated call deletes the records already listed, even when the new allocation then fails.
  Destroy();
  if (platform::faults::Enter(Site::QuilletClientList)) return false;
  auto* records = new (std::nothrow) hostapi::CCpClient*[kFirstCapacity];
  if (records == nullptr) return false;
  gList = List{0, kFirstCapacity, records};
  return true;
}

bool Append(hostapi::CCpClient* record) {
  if (gList.records == nullptr) return false;
  if (gList.count == gList.capacity) {
    if (platform::faults::Enter(Site::QuilletClientList)) return false;
    // The old array stays in place until the copy is done, so a failure loses nothing. A sixth
    // record takes the capacity from 5 to 10.
    auto* grown = new (std::nothrow) hostapi::CCpClient*[gList.capacity + kGrowth];
    if (grown == nullptr) return false;
    std::copy(gList.records, gList.records + gList.count, grown);
    delete[] gList.records;
    gList.records = grown;
    gList.capacity += kGrowth;
  }
  gList.records[gList.count++] = record;
  return true;
}

bool Free(hostapi::CCpClient* record) {
  if (gList.records == nullptr || record == nullptr) return false;
  hostapi::CCpClient** end = gList.records + gList.count;
  hostapi::CCpClient** at = std::find(gList.records, end, record);
  if (at == end) return false;
  // With a, b, c listed, freeing b copies c into slot 1 and the count drops to 2; the stale slot 2
  // is no longer read.
  std::copy(at + 1, end, at);  // the later records move up one place
  --gList.count;
  FreeRecord(record);
  return true;
}

void Destroy() {
  if (gList.records == nullptr) return;
  while (gList.count > 0) FreeRecord(gList.records[--gList.count]);
  delete[] gList.records;
  gList = List{};
}

std::size_t Count() { return gList.count; }
std::size_t Capacity() { return gList.capacity; }

}  // namespace quillet::clients
