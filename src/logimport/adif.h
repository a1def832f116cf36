#pragma once
// The ADIF reader: each field a tag <NAME:LENGTH[:TYPE]> followed by LENGTH bytes of value, records
// ended by <EOR>, an optional header ended by <EOH>.
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/clean.h"
#include "workspace/workspace.h"

namespace sky {

// One contact per record, in file order, fields taken as written (cleaning judges them later).
// Strict about structure: one malformed tag, duplicated field or unterminated record fails the whole
// text and no record is returned.
Result<std::vector<contact>> parseADIF(std::string_view text);

// Receives the records of a text one by one, as the reader finishes each (at its EOR).
class adifRecords {
 public:
  // `read` views the text; `consumed` bytes of the text's `total` have been read so far.
  virtual void record(const contactText& read, size_t consumed, size_t total) = 0;

 protected:
  ~adifRecords() = default;
};

// The same reading as parseADIF, each record handed to `sink` as soon as it is complete instead of
// being kept. The error is parseADIF's; records handed over before a failure are to be dropped.
Error readADIF(std::string_view text, adifRecords& sink);

// readADIF as each way of finding a tag's ends that this build can run on this processor does it:
// "word" always, "sse2" where the processor has it (readADIF takes it then). The tests hold each
// against a plain reader.
struct adifKernel {
  const char* name;
  Error (*read)(std::string_view text, adifRecords& sink);
};
std::vector<adifKernel> adifKernels();

// Makes room in `list` for the next record. The records read so far predict how many the rest of
// the text holds, so the list mostly grows once instead of doubling again and again (each time
// moving every contact and touching fresh memory).
void makeRoom(std::vector<contact>& list, size_t consumed, size_t total);

}  // namespace sky
