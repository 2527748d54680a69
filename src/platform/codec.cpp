#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tesselin::platform {
namespace {

// glibc's "SJIS" maps 0x5C to a yen sign; "CP932" keeps it the backslash that paths need.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can; returns false at the first sequence it cannot convert,
  // leaving `in` at that sequence.
  bool Run(std::string_view& in, std::string& out) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t srcLeft = in.size();
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, dst - buffer);
      in.remove_prefix(in.size() - srcLeft);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  static Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view sjis) {
  std::string out;
  while (!ToUtf8().Run(sjis, out)) {
    out += "\xEF\xBF\xBD";
    // Skip the offending character: a lead byte with its trail, or the lone byte.
    size_t skip = (IsLeadByte(static_cast<unsigned char>(sjis[0])) && sjis.size() > 1) ? 2 : 1;
    sjis.remove_prefix(std::min(skip, sjis.size()));
  }
  return out;
}

std::optional<std::string> Cp932ToUtf8Exact(std::string_view sjis) {
  std::string out;
  if (!ToUtf8().Run(sjis, out)) return std::nullopt;
  return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::string out;
  if (!FromUtf8().Run(utf8, out)) return std::nullopt;
  return out;
}

std::string AnsiUpper(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c)) {
      ++i;  // its trail byte stays
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

std::string Sjis(std::string_view utf8) {
  std::optional<std::string> bytes = Utf8ToCp932(utf8);
  if (!bytes) {
    std::fprintf(stderr, "tesselin: the program text \"%.*s\" holds a character Shift-JIS cannot hold\n",
                 static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *std::move(bytes);
}

}  // namespace tesselin::platform
