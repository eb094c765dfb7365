#include "store/vocfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "store/dbank.h"
#include "ui/message.h"

char Current_File[CURRENT_FILE_SIZE];
char Current_File_Only[CURRENT_FILE_SIZE];
int File_Handle = -1;
USHORT is_file_active = 0;

// Records are copied between file and memory as they stand: the host must
// be little-endian like the file.
static_assert(std::endian::native == std::endian::little);

namespace {

const char* const kCannotOpen = "Datei konnte nicht geöffnet werden!"_cp;
const char* const kCannotWrite = "Datei konnte nicht geschrieben werden - Bitte Backup verwenden!"_cp;
const char* const kNoMemory = "Ungenügender Hauptspeicher!"_cp;
// A file of more entries than the list holds.
const std::string kTooLargeText =
    "Die Datei hat mehr als "_cp + std::to_string(VOC_MAX) + " Vokabeln und kann nicht geöffnet werden!"_cp;
const char* const kTooLarge = kTooLargeText.c_str();

// Fills r from up to 272 bytes of the file; a short final record is padded
// with zeros. A text without its terminating NUL is cut to 39 characters, so
// nothing read from a file can make a text run into the next field.
void decode(vocrecord* r, const unsigned char* p, std::size_t len) {
  if (len >= VOC_LINK_OFFSET) {
    std::memcpy(r, p, VOC_LINK_OFFSET);
  } else {
    std::memset(r, 0, VOC_LINK_OFFSET);
    std::memcpy(r, p, len);
  }
  for (char* text : {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4})
    if (std::memchr(text, '\0', VOC_TEXT) == nullptr) text[VOC_TEXT - 1] = '\0';
}

// Gives back every entry read so far.
void discard_list() {
  while (voc_index > 0) Delete_Record(1);
}

}  // namespace

bool Check_File_Active() {
  if (is_file_active) return true;
  DisplayMessage("Es ist keine Datei aktiv!");
  return false;
}

void Read_Record() {
  const std::string name = DosNativeName(Current_File);
  // Opened without waiting: a pipe or a device is refused, never waited for.
  File_Handle = open(name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st {};
  const char* refused = nullptr;
  if (File_Handle < 0 || fstat(File_Handle, &st) != 0 || !S_ISREG(st.st_mode))
    refused = kCannotOpen;
  else if (static_cast<unsigned long long>(st.st_size) > static_cast<unsigned long long>(VOC_MAX) * VOC_FILE_RECORD)
    refused = kTooLarge;
  if (refused != nullptr) {
    if (File_Handle >= 0) close(File_Handle);
    File_Handle = -1;
    DisplayMessage(refused);
    is_file_active = 0;
    return;
  }

  is_file_active = 1;
  voc_index = 0;
  // A file that cannot be read whole is not opened at all: a part of it,
  // saved later, would silently lose the rest.
  const char* failure = nullptr;
  unsigned char chunk[240 * VOC_FILE_RECORD];
  ULONG got = sizeof chunk;
  while (failure == nullptr && got == sizeof chunk) {
    if (DosRead(File_Handle, chunk, sizeof chunk, &got) != NO_ERROR) {
      failure = kCannotOpen;
      break;
    }
    for (std::size_t at = 0; at < got; at += VOC_FILE_RECORD) {
      if (Create_Record(voc_index == 0 ? NEW_LIST : APPEND) != 0) {
        failure = kNoMemory;
        break;
      }
      decode(z, chunk + at, got - at);
    }
  }
  close(File_Handle);
  File_Handle = -1;
  if (failure != nullptr) {
    DisplayMessage(failure);
    discard_list();
    is_file_active = 0;
  }
}

LONG Write_File_To_Disk() {
  std::vector<unsigned char> data(static_cast<std::size_t>(voc_index) * VOC_FILE_RECORD, 0);
  const vocrecord* r = head;
  for (LONG k = 0; k < voc_index; ++k, r = r->next)
    std::memcpy(data.data() + k * VOC_FILE_RECORD, r, VOC_LINK_OFFSET);  // link slot stays 0

  // The old file is replaced in one step, so a failure at any point leaves
  // it whole.
  switch (DosReplaceFile(Current_File, data.data(), static_cast<ULONG>(data.size()))) {
    case NO_ERROR:
      return 0;
    case ERROR_WRITE_FAULT:
    case ERROR_DISK_FULL:
      DisplayMessage(kCannotWrite);
      return 1;
    default:
      DisplayMessage(kCannotOpen);
      return 1;
  }
}

LONG CreateFile(const char* str) {
  const std::string name = DosNativeName(str);
  File_Handle = open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
  voc_index = 0;
  if (File_Handle < 0) return 1;
  close(File_Handle);
  File_Handle = -1;
  return 0;
}

void Extract_Filename() {
  const char* slash = std::strrchr(Current_File, '/');
  const char* part = slash ? slash + 1 : Current_File;
  std::memmove(Current_File_Only, part, std::strlen(part) + 1);
}

LONG make_backup() {
  char backup[CURRENT_FILE_SIZE];
  if (DosEditName(1, Current_File_Only, "*.bak", backup, sizeof backup) != NO_ERROR) {
    DisplayMessage("Return Code != 0, DosEditName(), *.BAK");
    return 1;
  }
  const char* slash = std::strrchr(Current_File, '/');
  const std::string dir(Current_File, slash ? slash + 1 - Current_File : 0);
  const APIRET rc = DosCopy((dir + Current_File_Only).c_str(), (dir + backup).c_str(), DCPY_EXISTING);
  if (rc == NO_ERROR) return 0;
  if (rc == ERROR_SHARING_VIOLATION && slash != nullptr)
    DisplayMessage("Sharing violation!");
  else
    DisplayMessage("Es konnte keine Sicherungskopie angelegt werden!");
  return 1;
}
