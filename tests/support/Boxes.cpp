/*
 * Implements IsBox as a Google Mock matcher. BoxMatcher compares each field the expected Box sets,
 * and each textHas fragment, against the shown box, writing one sentence per difference to the
 * listener. The Text overloads render every field type, both for those sentences and for the
 * matcher's own description. Same compares values, with lists of file filters compared field by
 * field.
 */
#include "Boxes.h"

#include <QWidget>
#include <string>
#include <vector>

namespace {

std::string Text(bool value) { return value ? "true" : "false"; }
std::string Text(int value) { return std::to_string(value); }
std::string Text(const QString& value) { return '"' + value.toStdString() + '"'; }
std::string Text(ShownBox::Kind value) { return Describe(value); }
std::string Text(MsgIcon value) { return Describe(value); }
std::string Text(MsgButtons value) { return Describe(value); }
std::string Text(const QWidget* value)
{
    // A null owner prints as "no window"; any other owner is named by its window title.
    return value ? "the window \"" + value->windowTitle().toStdString() + '"' : std::string("no window");
}
std::string Text(const QList<FileFilter>& filters)
{
    std::string text = "{";
    for (const FileFilter& f : filters)
        text += " " + Text(f.description) + " " + Text(f.patterns);
    return text + " }";
}

template <class T> bool Same(const T& a, const T& b) { return a == b; }
// Filters are compared by description and patterns only. The lists must have the same length and
// order to be the same.
bool Same(const QList<FileFilter>& a, const QList<FileFilter>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FileFilter& x, const FileFilter& y) {
        return x.description == y.description && x.patterns == y.patterns;
    });
}

class BoxMatcher final : public ::testing::MatcherInterface<const ShownBox&> {
public:
    explicit BoxMatcher(const Box& expected) : expected_(expected) {}

    bool MatchAndExplain(const ShownBox& box, ::testing::MatchResultListener* listener) const override
    {
        std::vector<std::string> differences;
        // An expected field left unset is skipped. A set one that differs adds e.g. title is
        // "Quit", not "Exit".
        const auto compare = [&](const char* name, const auto& expected, const auto& actual) {
            if (expected && !Same(*expected, actual))
                differences.push_back(std::string(name) + " is " + Text(actual) + ", not " + Text(*expected));
        };
        compare("kind", expected_.kind, box.kind);
        compare("title", expected_.title, box.title);
        compare("text", expected_.text, box.text);
        // Each fragment is checked on its own, so two missing fragments give two differences.
        for (const QString& part : expected_.textHas)
            if (!box.text.contains(part))
                differences.push_back("text " + Text(box.text) + " does not hold " + Text(part));
        compare("icon", expected_.icon, box.icon);
        compare("buttons", expected_.buttons, box.buttons);
        compare("secondIsDefault", expected_.secondIsDefault, box.secondIsDefault);
        compare("hideTyping", expected_.hideTyping, box.hideTyping);
        compare("defaultText", expected_.defaultText, box.defaultText);
        compare("filters", expected_.filters, box.filters);
        compare("selectedFilter", expected_.selectedFilter, box.selectedFilter);
        compare("owner", expected_.owner, box.owner);
        // Differences are joined with "; " into one explanation. The box matches only when none
        // was found.
        for (size_t i = 0; i < differences.size(); ++i)
            *listener << (i ? "; " : "") << differences[i];
        return differences.empty();
    }

    void DescribeTo(std::ostream* os) const override { *os << "is a box with " << Fields(); }
    void DescribeNegationTo(std::ostream* os) const override { *os << "is not a box with " << Fields(); }

private:
    std::string Fields() const
    {
        std::vector<std::string> fields;
        const auto add = [&](const char* name, const auto& value) {
            // Only the fields the test set are described, in the same order the comparison uses.
            if (value)
                fields.push_back(std::string(name) + " " + Text(*value));
        };
        add("kind", expected_.kind);
        add("title", expected_.title);
        add("text", expected_.text);
        for (const QString& part : expected_.textHas)
            fields.push_back("text holding " + Text(part));
        add("icon", expected_.icon);
        add("buttons", expected_.buttons);
        add("secondIsDefault", expected_.secondIsDefault);
        add("hideTyping", expected_.hideTyping);
        add("defaultText", expected_.defaultText);
        add("filters", expected_.filters);
        add("selectedFilter", expected_.selectedFilter);
        add("owner", expected_.owner);
        std::string text;
        for (const std::string& f : fields)
            text += (text.empty() ? "" : ", ") + f;
        // An expectation with no field set matches every box, so it is described as "any fields".
        return text.empty() ? "any fields" : text;
    }

    Box expected_;
};

} // namespace

::testing::Matcher<const ShownBox&> IsBox(const Box& expected)
{
    // MakeMatcher takes ownership of the new BoxMatcher, which keeps its own copy of the expected
    // Box.
    return ::testing::MakeMatcher(new BoxMatcher(expected));
}
