/*
 * Tests the JSON functions that take raw text: validation, kind, compaction, indentation, readers
 * of members and elements, quoting and unquoting, integer reading, and the flat-object fast path.
 * Errors read "<what> at offset N", where N is a byte offset into the input, and every entry point
 * must give the same error for the same broken text. Readers return slices of the input text
 * itself, so keys are decoded but values keep their stored spelling and inner white space. The
 * fast roads (flatObject, flat array elements, word-at-a-time string scanning) are checked against
 * the general walk, which acts as the reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/json.h"
#include "base/json_scanner.h"

namespace sky::json {
namespace {

// Compact drops only the white space outside strings. Indent puts two spaces per level and ": "
// after keys, and keeps empty containers as "[]" and "{}".
TEST(Json, ValidTextsCompactAndIndent) {
  struct Case {
    const char* in;
    Kind kind;
    const char* compact;
    const char* indented;
  } cases[] = {
      {"null", Kind::Null, "null", "null"},
      {" \t\r\ntrue ", Kind::Bool, "true", "true"},
      {"false", Kind::Bool, "false", "false"},
      {"-0.5e+10", Kind::Number, "-0.5e+10", "-0.5e+10"},
      {"0", Kind::Number, "0", "0"},
      {"12E-3", Kind::Number, "12E-3", "12E-3"},
      {"\"a b\\n\\\" \\u00e9\"", Kind::String, "\"a b\\n\\\" \\u00e9\"", "\"a b\\n\\\" \\u00e9\""},
      {"[ ]", Kind::Array, "[]", "[]"},
      {"{ \n }", Kind::Object, "{}", "{}"},
      {"[1, [ ], {}]", Kind::Array, "[1,[],{}]", "[\n  1,\n  [],\n  {}\n]"},
      {"{\"a\" : [1,2], \"b\":{\"c\" :null}}", Kind::Object, "{\"a\":[1,2],\"b\":{\"c\":null}}",
       "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {\n    \"c\": null\n  }\n}"},
      // White space inside strings is content.
      {"[\" { , } \" , \"\\\\\"]", Kind::Array, "[\" { , } \",\"\\\\\"]", "[\n  \" { , } \",\n  \"\\\\\"\n]"},
      // The writer escapes <, >, & and U+2028/U+2029 inside strings, also in keys; compact does not.
      {"{\"<k>\":\"a&b\xE2\x80\xA8\xE2\x80\xA9\"}", Kind::Object, "{\"<k>\":\"a&b\xE2\x80\xA8\xE2\x80\xA9\"}",
       "{\n  \"\\u003ck\\u003e\": \"a\\u0026b\\u2028\\u2029\"\n}"},
      // Escapes already in the text stay as they are.
      {"\"\\u003c\\/\"", Kind::String, "\"\\u003c\\/\"", "\"\\u003c\\/\""},
      // Bytes that are not UTF-8 are carried through unchanged.
      {"[\"\xFF\xE9\"]", Kind::Array, "[\"\xFF\xE9\"]", "[\n  \"\xFF\xE9\"\n]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Result<Kind> k = kind(c.in);
    ASSERT_TRUE(k.ok()) << k.error.text();
    EXPECT_EQ(k.value, c.kind);
    Result<std::string> comp = compact(c.in);
    ASSERT_TRUE(comp.ok());
    EXPECT_EQ(comp.value, c.compact);
    // compactSize must equal the length that compact actually builds, so it can size output ahead
    // of writing it.
    EXPECT_EQ(compactSize(c.in), comp.value.size());
    Result<std::string> ind = indent(c.in);
    ASSERT_TRUE(ind.ok());
    EXPECT_EQ(ind.value, c.indented);
  }
}

// End of input reports the text's length as its offset; for example "[1," has length 3, so the
// offset is 3. Bytes that cannot be printed are shown in hex. "01" is read as the complete value
// 0, so the '1' after it is an extra top-level byte.
TEST(Json, InvalidTextsNameWhatAndWhere) {
  struct Case {
    std::string in;
    const char* error;
  } cases[] = {
      {"", "unexpected end of JSON input at offset 0"},
      {"  ", "unexpected end of JSON input at offset 2"},
      {"{\"a\":1", "unexpected end of JSON input at offset 6"},
      {"[1,", "unexpected end of JSON input at offset 3"},
      {"\"abc", "unexpected end of JSON input at offset 4"},
      {"\"ab\\", "unexpected end of JSON input at offset 4"},
      {"\"\\u12", "unexpected end of JSON input at offset 5"},
      {"tru", "unexpected end of JSON input at offset 3"},
      {"-", "unexpected end of JSON input at offset 1"},
      {"x", "invalid character 'x' looking for beginning of value at offset 0"},
      {"\xEF\xBB\xBF{}", "invalid byte 0xEF looking for beginning of value at offset 0"},
      {"{\"a\" x}", "invalid character 'x' after object key at offset 5"},
      {"{\"a\":1 \"b\":2}", "invalid character '\"' after object key:value pair at offset 7"},
      {"{1:2}", "invalid character '1' looking for beginning of object key string at offset 1"},
      {"{\"a\":1,}", "invalid character '}' looking for beginning of object key string at offset 7"},
      {"[1 2]", "invalid character '2' after array element at offset 3"},
      {"[1,]", "invalid character ']' looking for beginning of value at offset 3"},
      {"[1}", "invalid character '}' after array element at offset 2"},
      {"{} {}", "invalid character '{' after top-level value at offset 3"},
      {"01", "invalid character '1' after top-level value at offset 1"},
      {"1.", "unexpected end of JSON input at offset 2"},
      {"1.e5", "invalid character 'e' in numeric literal at offset 2"},
      {"1e+", "unexpected end of JSON input at offset 3"},
      {"-a", "invalid character 'a' in numeric literal at offset 1"},
      {"+1", "invalid character '+' looking for beginning of value at offset 0"},
      {"nul l", "invalid character ' ' in literal null at offset 3"},
      {"True", "invalid character 'T' looking for beginning of value at offset 0"},
      {"\"a\nb\"", "invalid byte 0x0A in string literal at offset 2"},
      {std::string("\"a\0b\"", 5), "invalid byte 0x00 in string literal at offset 2"},
      {"\"\\x\"", "invalid character 'x' in string escape code at offset 2"},
      {"\"\\u12g4\"", "invalid character 'g' in \\u hexadecimal character escape at offset 5"},
      {"[NaN]", "invalid character 'N' looking for beginning of value at offset 1"},
  };
  // All four entry points must produce the identical message, so none of them accepts text that
  // another one refuses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(validate(c.in).text(), c.error);
    EXPECT_EQ(kind(c.in).error.text(), c.error);
    EXPECT_EQ(compact(c.in).error.text(), c.error);
    EXPECT_EQ(indent(c.in).error.text(), c.error);
  }
}

TEST(Json, NestingIsBoundedWithoutRecursion) {
  auto nested = [](size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // kMaxDepth levels are accepted. One more fails at offset 1000, the position of the 1001st
  // opener, since the first 1000 take offsets 0 to 999.
  EXPECT_FALSE(validate(nested(kMaxDepth)));
  EXPECT_EQ(validate(nested(kMaxDepth + 1)).text(), "JSON nesting deeper than 1000 levels at offset 1000");
  // Far deeper input fails just the same, without exhausting the stack.
  std::string deep(50'000'000, '[');
  // The error comes at the 1001st opener, long before the end of the 50-million-byte input, and it
  // does so without deep recursion.
  EXPECT_EQ(validate(deep).text(), "JSON nesting deeper than 1000 levels at offset 1000");
  // Readers count their own level.
  EXPECT_FALSE(arrayElements(nested(kMaxDepth)).error);
  // arrayElements counts the level of the array it opens, so the same limit applies to it.
  EXPECT_EQ(arrayElements(nested(kMaxDepth + 1)).error.text(), "JSON nesting deeper than 1000 levels at offset 1000");
  // Each "{\"k\":" is 5 bytes long. Wrapping the kMaxDepth objects once more puts the 1001st
  // opener at offset 1000 × 5 = 5000, which is the offset the error reports.
  std::string objects;
  for (int i = 0; i < kMaxDepth; ++i) objects += "{\"k\":";
  objects += '0';
  objects.append(kMaxDepth, '}');
  EXPECT_FALSE(objectMembers(objects).error);
  std::string deeper = "{\"k\":";
  deeper += objects;
  deeper += '}';
  EXPECT_EQ(objectMembers(deeper).error.text(),
            "JSON nesting deeper than 1000 levels at offset 5000");
}

TEST(Json, ObjectMembersKeepStoredTextAndOrder) {
  // Members come out in text order and duplicate keys are both kept. Keys are decoded from their
  // escapes, while values stay exact slices of the text, with their inner spaces but without the
  // white space around them.
  std::string text = " {\"b\" : [1, 2 ] ,\"a\":{\"x\":\"y\"}, \"a\":null,\"\\u00e9\\n\":\"v\" } ";
  Result<std::vector<Member>> r = objectMembers(text);
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 4u);
  EXPECT_EQ(r.value[0].key, "b");
  EXPECT_EQ(r.value[0].value, "[1, 2 ]");
  EXPECT_EQ(r.value[1].key, "a");
  EXPECT_EQ(r.value[1].value, "{\"x\":\"y\"}");
  EXPECT_EQ(r.value[2].key, "a");
  EXPECT_EQ(r.value[2].value, "null");
  EXPECT_EQ(r.value[3].key, "\xC3\xA9\n");
  EXPECT_EQ(r.value[3].value, "\"v\"");
  Result<std::vector<Member>> empty = objectMembers("{}");
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value.empty());
}

TEST(Json, ArrayElementsKeepStoredText) {
  // The escaped quote and the ']' inside the string do not end the element, so the string stays
  // one element.
  Result<std::vector<std::string_view>> r = arrayElements("[ {\"a\" : 1} ,\"x\\\"]\", [ ], -1.5e3 ]");
  ASSERT_TRUE(r.ok()) << r.error.text();
  ASSERT_EQ(r.value.size(), 4u);
  EXPECT_EQ(r.value[0], "{\"a\" : 1}");
  EXPECT_EQ(r.value[1], "\"x\\\"]\"");
  EXPECT_EQ(r.value[2], "[ ]");
  EXPECT_EQ(r.value[3], "-1.5e3");
}

TEST(Json, ReadersReportWrongKindAndBrokenText) {
  // The offset is that of the value itself, found after the leading white space: " [1]" gives
  // offset 1.
  EXPECT_EQ(objectMembers(" [1]").error.text(), "expected an object, found an array at offset 1");
  EXPECT_EQ(objectMembers("null").error.text(), "expected an object, found null at offset 0");
  EXPECT_EQ(objectMembers("\"s\"").error.text(), "expected an object, found a string at offset 0");
  EXPECT_EQ(arrayElements("{}").error.text(), "expected an array, found an object at offset 0");
  EXPECT_EQ(arrayElements("7").error.text(), "expected an array, found a number at offset 0");
  // A broken value reports its own fault before its kind.
  EXPECT_EQ(objectMembers("[1,").error.text(), "unexpected end of JSON input at offset 3");
  EXPECT_EQ(objectMembers("{\"a\":1} x").error.text(), "invalid character 'x' after top-level value at offset 8");
  EXPECT_EQ(arrayElements("[1] ,").error.text(), "invalid character ',' after top-level value at offset 4");
  EXPECT_EQ(arrayElements("[1, tru]").error.text(), "invalid character ']' in literal true at offset 7");
  EXPECT_EQ(arrayElements("").error.text(), "unexpected end of JSON input at offset 0");
  // The reader stops at the first fault, after handing out the good elements before it.
  ArrayReader reader("[1,2 3]");
  std::string_view e;
  ASSERT_TRUE(reader.next(e));
  EXPECT_EQ(e, "1");
  ASSERT_TRUE(reader.next(e));
  EXPECT_FALSE(reader.next(e));
  EXPECT_EQ(reader.error().text(), "invalid character '3' after array element at offset 5");
  EXPECT_FALSE(reader.next(e));
}

TEST(Json, QuoteEscapesForHtmlAndKeepsOtherCharacters) {
  struct Case {
    std::string in;
    const char* out;
  } cases[] = {
      {"", "\"\""},
      {"Q1ABC", "\"Q1ABC\""},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\""},
      {"<a>&", "\"\\u003ca\\u003e\\u0026\""},
      {"\n\r\t\b\f\x01\x1F\x7F", "\"\\n\\r\\t\\u0008\\u000c\\u0001\\u001f\x7F\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"J\xC3\xB6rg \xF0\x9F\x93\xA1", "\"J\xC3\xB6rg \xF0\x9F\x93\xA1\""},
      {"\xE2\x80\xA8|\xE2\x80\xA9", "\"\\u2028|\\u2029\""},
      {"a\xFF" "b\xE9", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\""},  // not UTF-8: U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string q = quote(c.in);
    EXPECT_EQ(q, c.out);
    EXPECT_FALSE(validate(q));
  }
}

// Surrounding white space is ignored and a surrogate pair joins into one character. Each unpaired
// or reversed surrogate becomes its own U+FFFD.
TEST(Json, UnquoteDecodesEscapes) {
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"\"\"", ""},
      {" \"plain\" ", "plain"},
      {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\/\b\f\n\r\t"},
      {"\"\\u0041\\u00e9\\u20AC\"", "A\xC3\xA9\xE2\x82\xAC"},
      {"\"\\u0000\"", std::string("\0", 1)},
      {"\"\\ud83d\\udce1\"", "\xF0\x9F\x93\xA1"},           // surrogate pair
      {"\"\\ud83dx\"", "\xEF\xBF\xBDx"},                    // lone high surrogate
      {"\"\\udce1\\ud83d\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},   // reversed pair
      {"\"\\ud83d\\u0041\"", "\xEF\xBF\xBD" "A"},           // high surrogate then a plain escape
      {"\"\xC3\xA9\xFF\"", "\xC3\xA9\xEF\xBF\xBD"},         // stored invalid byte decodes as U+FFFD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Result<std::string> r = unquote(c.in);
    ASSERT_TRUE(r.ok()) << r.error.text();
    EXPECT_EQ(r.value, c.out);
  }
  // The text must hold exactly one string value: another kind, a second value or a missing closing
  // quote is an error.
  EXPECT_EQ(unquote("12").error.text(), "expected a string, found a number at offset 0");
  EXPECT_EQ(unquote("\"a\" \"b\"").error.text(), "invalid character '\"' after top-level value at offset 4");
  EXPECT_EQ(unquote("\"a").error.text(), "unexpected end of JSON input at offset 2");
}

// Covers every ASCII byte, NUL and the control bytes included, plus valid multi-byte characters.
// Bytes that are not UTF-8 are left out, because quote replaces them.
TEST(Json, QuoteThenUnquoteGivesTheText) {
  std::string all;
  for (int b = 0; b < 0x80; ++b) all.push_back(static_cast<char>(b));
  all += "\xC3\xA9\xE2\x80\xA8\xF0\x9F\x93\xA1";
  Result<std::string> r = unquote(quote(all));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value, all);
}

// Only a plain whole-number literal is accepted. A fraction or exponent is refused even when its
// value is whole (2020.0), and the error quotes the number's text. Range is checked at both int64
// ends, and an overlong number is quoted as its first 40 digits followed by "...".
TEST(Json, IntegerReadsWholeNumbersOnly) {
  struct Case {
    const char* in;
    int64_t value;
    const char* error;
  } cases[] = {
      {"2024", 2024, nullptr},
      {"0", 0, nullptr},
      {"-0", 0, nullptr},
      {" -0 ", 0, nullptr},
      {"123456789012345678", 123456789012345678, nullptr},
      {"-1234567890123456789", -1234567890123456789, nullptr},
      {"007", 0, "invalid character '0' after top-level value at offset 1"},
      {"-", 0, "unexpected end of JSON input at offset 1"},
      {"", 0, "unexpected end of JSON input at offset 0"},
      {"20-24", 0, "invalid character '-' after top-level value at offset 2"},
      {"-17", -17, nullptr},
      {"9223372036854775807", INT64_MAX, nullptr},
      {"-9223372036854775808", INT64_MIN, nullptr},
      {"9223372036854775808", 0, "integer out of range: 9223372036854775808"},
      {"-9223372036854775809", 0, "integer out of range: -9223372036854775809"},
      {"2020.5", 0, "expected an integer, found the number 2020.5"},
      {"2020.0", 0, "expected an integer, found the number 2020.0"},
      {"2e3", 0, "expected an integer, found the number 2e3"},
      {"\"2020\"", 0, "expected an integer, found a string"},
      {"true", 0, "expected an integer, found a boolean"},
      {"null", 0, "expected an integer, found null"},
      {"[1]", 0, "expected an integer, found an array"},
      {"12a", 0, "invalid character 'a' after top-level value at offset 2"},
      {"1234567890123456789012345678901234567890123", 0,
       "integer out of range: 1234567890123456789012345678901234567890..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    Result<int64_t> r = integer(c.in);
    if (c.error) {
      EXPECT_EQ(r.error.text(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << r.error.text();
      EXPECT_EQ(r.value, c.value);
    }
  }
}

// valueSize is the element count of an array or the member count of an object, and 0 for a scalar.
// The string "1,2" gives 0 because commas inside strings do not count, and [[]] gives 1.
TEST(Json, ObjectReaderCountsTheElementsOfEachValue) {
  ObjectReader reader(
      "{\"a\": [], \"b\": [ \n ], \"c\": [0], \"d\": [1, \"x,y\", [2, 3], {\"k\": [4, 5]}, null],"
      " \"e\": {\"p\": 1, \"q\": 2}, \"f\": { }, \"g\": \"1,2\", \"h\": [[]]}");
  std::string key;
  std::string_view value;
  std::string seen;
  while (reader.next(key, value)) seen += key + std::to_string(reader.valueSize()) + " ";
  EXPECT_FALSE(reader.error());
  EXPECT_EQ(seen, "a0 b0 c1 d5 e2 f0 g0 h1 ");
}

// The quick road must agree with ObjectReader wherever it takes a text, and never take a broken one.
TEST(Json, FlatObjectTakesOnlyTheCommonRecordShape) {
  // flatObject returns the member count, or -1 when it does not take the text. Keys must be free
  // of escapes and of bytes at or above 0x80. Values must be escape-free strings (other bytes
  // allowed), integers or null, and seventeen members are already too many.
  struct Case {
    std::string in;
    const char* members;  // "key=value|..." as handed out; nullptr: left to ObjectReader
  } cases[] = {
      {"{}", ""},
      {" \n{ }\t", ""},
      {"{\"Call\":\"Q1ABC\",\"Year\":2024,\"Grid\":null}", "Call=\"Q1ABC\"|Year=2024|Grid=null"},
      {"{ \"a\" : \"\" , \"b\":-0,\"c\":0,\"d\":-17 }", "a=\"\"|b=-0|c=0|d=-17"},
      {"{\"a\":\"<\xC3\xA9 \xFF\x7F>\",\"a\":\"x\"}", "a=\"<\xC3\xA9 \xFF\x7F>\"|a=\"x\""},  // repeats kept
      {"{\"\":\"x\",\" k \":1}", "=\"x\"| k =1"},
      // Valid, but of another shape.
      {"{\"a\":\"\\n\"}", nullptr},
      {"{\"\\u0061\":1}", nullptr},
      {"{\"\xC3\xA9\":1}", nullptr},
      {"{\"a\":1.5}", nullptr},
      {"{\"a\":2e3}", nullptr},
      {"{\"a\":true}", nullptr},
      {"{\"a\":[]}", nullptr},
      {"{\"a\":{}}", nullptr},
      {"[]", nullptr},
      {"null", nullptr},
      {"\"x\"", nullptr},
      {"{\"a\":0,\"b\":1,\"c\":2,\"d\":3,\"e\":4,\"f\":5,\"g\":6,\"h\":7,\"i\":8,\"j\":9,\"k\":10,"
       "\"l\":11,\"m\":12,\"n\":13,\"o\":14,\"p\":15,\"q\":16}",
       nullptr},
      // Broken.
      {"", nullptr},
      {"{", nullptr},
      {"{\"a\":1", nullptr},
      {"{\"a\":01}", nullptr},
      {"{\"a\":-}", nullptr},
      {"{\"a\":1.}", nullptr},
      {"{\"a\":nul}", nullptr},
      {"{\"a\":nullx}", nullptr},
      {"{\"a\":\"b\x01\"}", nullptr},
      {"{\"a\":\"b}", nullptr},
      {"{\"a\" 1}", nullptr},
      {"{\"a\":1,}", nullptr},
      {"{\"a\":1 \"b\":2}", nullptr},
      {"{a:1}", nullptr},
      {"{\"a\":1} x", nullptr},
      {"{\"a\":1}}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    FlatMember flat[kFlatMembers];
    // For each text it takes, the slices it returns must match the keys and values that
    // objectMembers returns.
    int n = flatObject(c.in, flat);
    if (!c.members) {
      EXPECT_EQ(n, -1);
      continue;
    }
    ASSERT_GE(n, 0);
    std::string got;
    for (int i = 0; i < n; ++i) got += std::string(i ? "|" : "") + std::string(flat[i].key) + "=" + std::string(flat[i].value);
    EXPECT_EQ(got, c.members);
    Result<std::vector<Member>> general = objectMembers(c.in);
    ASSERT_TRUE(general.ok());
    ASSERT_EQ(general.value.size(), static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(general.value[i].key, flat[i].key);
      EXPECT_EQ(general.value[i].value, flat[i].value);
    }
  }
}

// Strings are scanned a machine word at a time: a byte that ends the plain run must be found at any
// place within a word, and in the bytes after the last whole word.
TEST(Json, LongStringsAreReadAtEveryOffset) {
  for (size_t at = 0; at < 20; ++at) {
    SCOPED_TRACE(at);
    const std::string before(at, 'a'), after(11, 'b');
    EXPECT_EQ(unquote("\"" + before + "\\n" + after + "\"").value, before + "\n" + after);
    EXPECT_EQ(unquote("\"" + before + "\xC3\xA9" + after + "\"").value, before + "\xC3\xA9" + after);
    EXPECT_EQ(unquote("\"" + before + "\xFF" + after + "\"").value, before + "\xEF\xBF\xBD" + after);
    EXPECT_EQ(validate("\"" + before + "\x1F" + after + "\"").text(),
              "invalid byte 0x1F in string literal at offset " + std::to_string(at + 1));
    EXPECT_EQ(validate("[\"" + before + "\"" + after + "\"]").text(),
              "invalid character 'b' after array element at offset " + std::to_string(at + 3));
    EXPECT_EQ(validate("\"" + before).text(), "unexpected end of JSON input at offset " + std::to_string(at + 1));
    FlatMember flat[kFlatMembers];
    EXPECT_EQ(flatObject("{\"k\":\"" + before + "\x1F\"}", flat), -1);
    const std::string record = "{\"k\":\"" + before + "\"}";
    ASSERT_EQ(flatObject(record, flat), 1);
    EXPECT_EQ(flat[0].value, "\"" + before + "\"");
  }
}

// Elements of an array that are flat objects take a quicker road through the check: it must accept and
// refuse exactly what the general walk does, with the same error at the same offset, also where an
// element is flat only up to some point.
TEST(Json, FlatElementsAreCheckedAsTheGeneralWalkChecksThem) {
  // Each element is placed alone, twice with spaces, after a number, inside a member, nested in a
  // second array, and left unclosed. validateWithoutFlatRoad serves as the reference result.
  const std::string elements[] = {
      "{}", "{ }", "{\"a\":1}", "{\"a\" : \"b\" , \"c\":null}", "{\"a\":-0}", "{\"a\":01}", "{\"a\":1.5}",
      "{\"a\":1e3}", "{\"a\":-}", "{\"a\":nul}", "{\"a\":nulx}", "{\"a\":nullx}", "{\"a\":-x}", "{\"a\":\"b\"x}", "{\"a\":true}", "{\"a\":\"b\\n\"}",
      "{\"\xC3\xA4\":1}", "{\"a\":\"\xC3\xA4\"}", "{\"a\":\"b\x01\"}", "{\"a\":\"b}", "{\"a\" 1}", "{\"a\":1,}",
      "{\"a\":1 \"b\":2}", "{a:1}", "{\"a\":{\"b\":1}}", "{\"a\":[1]}", "{\"a\":1}}", "{\"a\":1", "{\"a\"",
      "{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"i\":9,\"j\":10,\"k\":11,\"l\":12,"
      "\"m\":13,\"n\":14,\"o\":15,\"p\":16,\"q\":17}",
  };
  for (const std::string& e : elements) {
    for (const std::string& text : {"[" + e + "]", "[ " + e + " , " + e + " ]", "[1," + e + "]", "{\"k\":[" + e + "]}",
                                    "[[" + e + "]]", "[" + e}) {
      SCOPED_TRACE(text);
      EXPECT_EQ(validate(text).text(), detail::validateWithoutFlatRoad(text).text());
    }
  }
}

// The decoded string is appended after what out already holds, and the white space around the
// quoted text is skipped.
TEST(Json, AppendUnquotedDecodesCheckedStrings) {
  std::string out = "x";
  appendUnquoted(out, " \"a\\u00e9\\n\" ");
  EXPECT_EQ(out, "xa\xC3\xA9\n");
}

// Records every chunk that the Sink hands on, and counts them, so the test can see that output
// arrives in several pieces.
class CountingSink : public Sink {
 public:
  CountingSink() : Sink(4) {}
  std::string received;
  int pieces = 0;

 protected:
  void take(std::string_view chunk) override {
    received.append(chunk);
    ++pieces;
  }
};

TEST(Json, SinkHandsOnEverythingInPieces) {
  CountingSink sink;
  // Starting at level 1 indents the inner lines by four spaces and the closing brace by two.
  // finish hands on whatever is left before the checks run, and written() must equal every byte
  // that was received.
  writeIndented(sink, "{\"a\":[1,{}]}", 1);
  sink.finish();
  EXPECT_EQ(sink.received, "{\n    \"a\": [\n      1,\n      {}\n    ]\n  }");
  EXPECT_EQ(sink.written(), sink.received.size());
  EXPECT_GT(sink.pieces, 1);
}

}  // namespace
}  // namespace sky::json
