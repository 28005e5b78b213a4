// A profile whose changes are taken back: the file as it was afterwards,
// and only what the file took is taken back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kept_profile.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::key_reads;
using testing_support::RecordedFile;
using Changes = std::vector<std::string>;

// One change made through the kept profile.
struct Op {
    enum Kind { Write, DeleteKey, DeleteSection } kind;
    std::string section, key, value;
};
Op write_op(std::string s, std::string k, std::string v) { return {Op::Write, s, k, v}; }
Op delete_key_op(std::string s, std::string k) { return {Op::DeleteKey, s, k, ""}; }
Op delete_section_op(std::string s) { return {Op::DeleteSection, s, "", ""}; }

bool apply(Profile& p, const Op& op) {
    switch (op.kind) {
    case Op::Write:
        return p.write_text(op.section, op.key, op.value);
    case Op::DeleteKey:
        return p.delete_key(op.section, op.key);
    case Op::DeleteSection:
        return p.delete_section(op.section);
    }
    return false;
}

TEST(KeptProfile, TakenBackTheFileReadsAsItDid) {
    const struct {
        const char* what;
        std::string before;
        std::vector<Op> ops;
        bool same_bytes;  // else only every key read answers as before
    } cases[] = {
        {"a key written twice: its first value comes back",
         "[S]\r\nA=1\r\nB=2\r\n",
         {write_op("S", "A", "x"), write_op("S", "A", "y")},
         true},
        {"new keys and a new section go",
         "; kept\r\n[S]\r\nA=1\r\n\r\n[T]\r\nC=3\r\n",
         {write_op("S", "B", "new"), write_op("N", "K", "v"), write_op("N", "L", "w")},
         true},
        {"names in other cases are one key",
         "[Sec]\r\nKey=1\r\n",
         {write_op("SEC", "KEY", "2"), write_op("sec", "key", "3")},
         true},
        {"values in quotes come back in quotes",
         "[S]\r\nA=\"  x  \"\r\nB=\" q\"\r\n",
         {write_op("S", "A", "plain"), write_op("S", "B", "plain")},
         true},
        {"a section made, deleted and made again",
         "[S]\r\nA=1\r\n",
         {write_op("N", "K", "v"), delete_section_op("N"), write_op("N", "L", "w")},
         true},
        {"an empty file", "", {write_op("S", "A", "1"), write_op("S", "B", "2")}, true},
        {"a key deleted comes back",
         "[S]\r\nA=1\r\nB=2\r\nC=3\r\n",
         {delete_key_op("S", "B")},
         false},
        // A line without a value and a second line of a name read as
        // nothing: only what key reads see comes back.
        {"a section deleted and written again",
         "[S]\r\nA=1\r\nbare\r\nA=2\r\nB=\r\n[T]\r\nC=3\r\n",
         {delete_section_op("S"), write_op("S", "A", "5"), write_op("S", "D", "6")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordedFile f(c.before);
        KeptProfile kept(f.disk);
        for (const Op& op : c.ops) ASSERT_TRUE(apply(kept, op));
        ASSERT_NE(f.file.read(), c.before);
        kept.take_back();
        if (c.same_bytes) {
            EXPECT_EQ(f.file.read(), c.before);
        }
        EXPECT_EQ(key_reads(f.file.read()), key_reads(c.before));
    }
}

// A change the file refused is not taken back (its key was left as it was),
// and the changes after it are.
TEST(KeptProfile, OnlyWhatTheFileTookIsTakenBack) {
    RecordedFile f("[S]\r\nA=1\r\nB=2\r\n");
    f.p.fail_change = 2;
    KeptProfile kept(f.p);
    EXPECT_TRUE(kept.write_text("S", "A", "x"));
    EXPECT_FALSE(kept.write_text("S", "B", "y"));
    EXPECT_TRUE(kept.write_text("S", "C", "z"));
    kept.take_back();
    EXPECT_EQ(f.p.changes, (Changes{"write [S] A=x", "write [S] B=y (failed)", "write [S] C=z",
                                    "delete [S] C", "write [S] A=1"}));
    EXPECT_EQ(f.file.read(), "[S]\r\nA=1\r\nB=2\r\n");
}

// A take-back the file refuses is passed over: the others are made, and the
// section it leaves a line in stays.
TEST(KeptProfile, ATakeBackTheFileRefusesIsPassedOver) {
    RecordedFile f("[S]\r\nA=1\r\n");
    f.p.fail_change = 4;  // the first take-back
    KeptProfile kept(f.p);
    ASSERT_TRUE(kept.write_text("S", "A", "2"));
    ASSERT_TRUE(kept.write_text("S", "B", "3"));
    ASSERT_TRUE(kept.write_text("N", "K", "1"));
    kept.take_back();
    EXPECT_EQ(f.p.changes, (Changes{"write [S] A=2", "write [S] B=3", "write [N] K=1",
                                    "delete [N] K (failed)", "delete [S] B", "write [S] A=1"}));
    EXPECT_EQ(f.file.read(), "[S]\r\nA=1\r\n[N]\r\nK=1\r\n");
}

}  // namespace
}  // namespace vimbrel
