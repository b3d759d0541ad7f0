// A file that is no archive does not open as an empty one: text, a picture
// and random bytes (tests/data/notarchives) fail with each reader that
// checks a signature, while the smallest real empty archives open empty.

#include "formats/lzhreader.h"
#include "formats/pakreader.h"
#include "formats/zooreader.h"
#include "readertest.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

struct TSignatureCase {
    const char* File;
    TDirectoryReader Reader;
    bool Ok;
};

void PrintTo(const TSignatureCase& c, std::ostream* out) {
    *out << c.File;
}

class SignatureTest : public ::testing::TestWithParam<TSignatureCase> {};

TEST_P(SignatureTest, OpensOnlyWithTheFormatsSignature) {
    const TListing listing = ListArchive(GetParam().Reader, GetParam().File);
    EXPECT_EQ(listing.Ok, GetParam().Ok);
    EXPECT_TRUE(listing.Members.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignatureTest,
    ::testing::Values(TSignatureCase{"notarchives/text.txt", ReadLzhDirectory, false},
                      TSignatureCase{"notarchives/picture.png", ReadLzhDirectory, false},
                      TSignatureCase{"notarchives/random.bin", ReadLzhDirectory, false},
                      TSignatureCase{"lzh/empty.lzh", ReadLzhDirectory, true},
                      TSignatureCase{"notarchives/text.txt", ReadZooDirectory, false},
                      TSignatureCase{"notarchives/picture.png", ReadZooDirectory, false},
                      TSignatureCase{"notarchives/random.bin", ReadZooDirectory, false},
                      TSignatureCase{"hostile/zoo-no-members.zoo", ReadZooDirectory, true},
                      TSignatureCase{"notarchives/text.txt", ReadPakDirectory, false},
                      TSignatureCase{"notarchives/picture.png", ReadPakDirectory, false},
                      TSignatureCase{"notarchives/random.bin", ReadPakDirectory, false},
                      TSignatureCase{"pak/empty.pak", ReadPakDirectory, true}));

} // namespace
} // namespace kestra
