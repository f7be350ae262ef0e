#pragma once
// The XMI writers: XmiWriter, the writing interface, and TransformingXmiWriter, which asks a creator
// for the object it is to write and streams the Contexts it is given as XML.
//
// Two passes per write (write and writeObject alike). Pass 1: the transformer's multiFileMode is
// cleared and the output goes to a discarding sink (it accepts everything and never fails). Pass 2:
// multiFileMode is set, a temporary file is opened beside the target, the XML declaration is
// written, and the output goes there; on success the file is renamed over the target. The creator is
// offered only the model's top object (write) or the given object (writeObject), once per pass; a
// non-empty sequence it returns is serialised (its Contexts, then the ends of the elements it opened).
// The result is true when pass 2 ran to its end without failure and wrote a document element; an
// export that fails or writes no document element leaves an existing target untouched and no file
// behind. Exceptions of the creator pass through unchanged (after removing the temporary file).
//
// Output of pass 2 (serializeContextsPre / serializeContextsPost), UTF-8, LF line ends, one element
// per line indented by 2 blanks per level, a final LF:
// - element start: opens the element; its start tag stays open ("<TAG" and attributes) until the
//   first child, comment, mixed content or its end arrives; the element Context's attribute triples
//   come first, in list order;
// - attribute: goes to the innermost open element whose start tag is still open, however late it
//   comes; after the tag was closed it is dropped with an error in the log;
// - value element (element + value element): written whole at its start ("<TAG>text</TAG>", "<TAG/>"
//   for an empty text); its end event does nothing; what arrives before that end is its sibling;
// - comment: "<!--text-->" where it occurs, inside the innermost open element or at top level;
// - mixed content: written raw as content of the innermost open element when it is a well-formed XML
//   fragment (and passes the mixed-content filter, when one is set), else escaped as text with a
//   warning; no whitespace is added inside that element from then on;
// - element end: "</TAG>", or "/>" while the start tag is still open. An end that does not match the
//   innermost open element sets failed and throws "Unbalanced end element %s". Empty end sequences
//   and ends of value elements do nothing.
// - an element, value element or mixed content after the document element sets failed and throws
//   "Content after the document element" (a comment may follow it); mixed content outside any
//   element is dropped with an error in the log.
// - names (tags, attribute names) must be XML names; another sets failed and throws "Invalid XML name".
// While failed is set (I/O error, the rules above, or set by the caller), nothing more is written and
// nothing more is thrown.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/function.hpp>

#include "Krel/Object.hpp"
#include "Krel/Serializer/ContextSequence.hpp"
#include "Krel/Serializer/XmiFormat.hpp"

namespace Krel {
namespace Serializer {
class Transformer;

class XmiWriterSettings {
public:
    XmiWriterSettings() = default;
    XmiFormat format;
    bool exportFlag = false;
    void setFormat(XmiFormat f) noexcept { format = f; }
    XmiFormat getFormat() const noexcept { return format; }
    void setExportFlag(bool on) noexcept { exportFlag = on; }
    bool getExportFlag() const noexcept { return exportFlag; }
};

// Passed to the context-sequence creator; carries nothing.
class VisitableContext {};

// One piece of markup inside a mixed-content text (an element, a comment or a processing
// instruction), as the mixed-content filter sees it.
struct MixedContentElement {
    enum Kind { Element, Comment, ProcessingInstruction };
    Kind kind = Element;
    std::string_view name;  // an element's name as written, with its prefix; empty for the others
    int depth = 1;          // 1 directly in the text, 2 inside an element of the text, ...
    // An element's namespace declarations ("xmlns", "xmlns:p"), then its attributes, each as
    // (name as written, with its prefix; value), in order.
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
};
// Answers whether a piece of markup may appear in mixed content written as markup.
using MixedContentFilter = boost::function<bool(const MixedContentElement&)>;

// True when the text may be written raw: a well-formed XML fragment (inside a dummy element, no DTD,
// no entity beyond the predefined ones) whose every element, comment and processing instruction the
// filter accepts (no filter: any). On false, `reason` (when given) says why.
bool isWritableMixedContent(std::u16string_view text, const MixedContentFilter& filter,
                            std::string* reason = nullptr);

class XmiWriter {
public:
    explicit XmiWriter(const XmiWriterSettings& settings = XmiWriterSettings());
    virtual ~XmiWriter();
    XmiWriter(const XmiWriter&) = delete;
    XmiWriter& operator=(const XmiWriter&) = delete;

    // Writes the model (its top object) to the file; false when nothing or not all of it was written.
    virtual bool write(const String& path, const Model& model) = 0;
    // Writes the object to the file (split files); same protocol.
    virtual bool writeObject(const String& path, const ClassObject& object) = 0;
    const XmiWriterSettings& getSettings() const noexcept { return fSettings; }

private:
    XmiWriterSettings fSettings;
};

class TransformingXmiWriter : public XmiWriter {
public:
    using ContextSequenceCreator = boost::function<ContextSequence(const ImmutableClassObject&, VisitableContext&)>;

    // The transformer is not owned (the factory owns it); without one, write fails with an error.
    TransformingXmiWriter(const XmiWriterSettings& settings, Transformer* transformer);
    ~TransformingXmiWriter() override;

    bool write(const String& path, const Model& model) override;
    bool writeObject(const String& path, const ClassObject& object) override;

    void setContextSequenceCreator(const ContextSequenceCreator& creator);
    // Output of start events (and of whatever else the sequence holds), in order.
    void serializeContextsPre(const ContextSequence& contexts);
    // Output of end events, in order.
    void serializeContextsPost(const ContextSequence& contexts);
    // Narrows which elements mixed content may hold when written raw (default: any).
    void setMixedContentFilter(const MixedContentFilter& filter);

    Transformer* getTransformer() const noexcept;
    // True while write or writeObject runs.
    bool isWriting() const noexcept;
    // True when what is sent now is dropped: during pass 1 and outside a write. Callers may then skip
    // building events whose only purpose is output (but not the side effects of their work).
    bool discardsOutput() const noexcept;
    // How many element and attribute names the writers of this process have checked and converted
    // so far, on every thread: a name written again under the same text is found, not checked again,
    // so the guards that an export checks each name once compare it before and after.
    static std::uint64_t namesChecked() noexcept;

    // The failure state, read and set by the callers as well.
    bool failed = false;

    struct Impl;

private:
    std::unique_ptr<Impl> fImpl;
};

} // namespace Serializer
} // namespace Krel
