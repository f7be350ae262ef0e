// The export entry: chooses the writer, forwards the settings, and runs the framework's writers with
// the writer plugged in.
#include "quarrin/arxml/ArxmlExporter.hpp"

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include <boost/bind/bind.hpp>

#include "Krel/Exception.hpp"
#include "Krel/Log.hpp"
#include "Krel/Serializer/XmiWriter.hpp"
#include "Krel/Serializer/XmiWriterFactory.hpp"
#include "Velmora/metamodel/foundation/NamedElement.hpp"
#include "arxml/core/MessageBuilders.hpp"
#include "arxml/facade/ArxmlExporterImpl.hpp"
#include "arxml/writer/ArxmlWriteTransformer.hpp"
#include "arxml/writer4/ArxmlWriteTransformer4p0.hpp"
#include "bx/filesystem.hpp"
#include "bx/i18n.hpp"
#include "quarrin/arxml/Utils.hpp"

namespace mmArplatform {

using Transforms::ArxmlWriteTransformer;

namespace {

// The absolute native form of a file name (an empty name stays empty).
std::u16string absoluteNativePath(const std::u16string& name) {
    const std::string absolute = bx::filesystem::absolute(bx::i18n::to_string(name), std::string());
    if (absolute.empty()) return std::u16string();
    return bx::i18n::to_ustring(bx::filesystem::detail::make_native_form(absolute));
}

// While it lives, the framework's report of a file it cannot write ("Cannot write <file>: <reason>",
// logged with the path the writer was given) becomes the user message xmlWriterCannotWrite with the
// file as the caller named it; the writer's own line that such a split file was not written then
// says nothing more and is dropped. Every other line goes where it went before.
class CannotWriteMessages {
public:
    // (path the writer is given, name the caller gave) per file.
    explicit CannotWriteMessages(std::vector<std::pair<std::string, std::string>> files) : fFiles(std::move(files)) {
        fPrevious = krelSetLogSink([this](int level, const std::string& line) { take(level, line); });
    }
    ~CannotWriteMessages() { krelSetLogSink(std::move(fPrevious)); }
    CannotWriteMessages(const CannotWriteMessages&) = delete;
    CannotWriteMessages& operator=(const CannotWriteMessages&) = delete;

private:
    void take(int level, const std::string& line) {
        static const std::string kHead = "Cannot write ";
        if (level == Krel::LogError && line.compare(0, kHead.size(), kHead) == 0)
            for (const auto& file : fFiles) {
                const std::size_t end = kHead.size() + file.first.size();
                if (line.compare(kHead.size(), file.first.size(), file.first) != 0 || line.compare(end, 2, ": ") != 0)
                    continue;
                Utils::pushMsg(Krel::UserMessage::Error,
                               qdk::autosar::xmlWriterCannotWrite(file.second, 0, line.substr(end + 2)));
                fReported.push_back("The split file " + file.second + " could not be written");
                return;
            }
        if (level == Krel::LogError && std::find(fReported.begin(), fReported.end(), line) != fReported.end()) return;
        if (fPrevious)
            fPrevious(level, line);
        else if (level <= Krel::LogWarning)
            // The framework's own default.
            std::cerr << (level == Krel::LogError ? "Krel error: " : "Krel warning: ") << line << '\n';
    }

    std::vector<std::pair<std::string, std::string>> fFiles;
    std::vector<std::string> fReported;  // the writer's lines that the messages pushed say already
    Krel::LogSink fPrevious;
};

} // namespace

ArxmlWriteTransformer& ArxmlExporter::ArxmlExporterImpl::writer() const {
    KREL_ASSERT(transformer != nullptr, "ArxmlExporter has already written; use a new exporter");
    return *transformer;
}

ArxmlExporter::ArxmlExporter() : impl(new ArxmlExporterImpl(new Transforms::ArxmlWriteTransformer4p0)) {}

ArxmlExporter::ArxmlExporter(bool is4p0)
    : impl(new ArxmlExporterImpl(is4p0 ? new Transforms::ArxmlWriteTransformer4p0 : new ArxmlWriteTransformer)) {}

ArxmlExporter::~ArxmlExporter() = default;

void ArxmlExporter::setModelName(const std::u16string& name) { impl->writer().setModelName(name); }
void ArxmlExporter::setBehaviorPkgName(const std::u16string& name) { impl->writer().setBehaviorPkgName(name); }
void ArxmlExporter::setInterfacePkgName(const std::u16string& name) { impl->writer().setInterfacePkgName(name); }
void ArxmlExporter::setDataTypesPkgName(const std::u16string& name) { impl->writer().setDataTypesPkgName(name); }
void ArxmlExporter::setSemanticsPkgName(const std::u16string& name) { impl->writer().setSemanticsPkgName(name); }
void ArxmlExporter::setConstantSpecPkgName(const std::u16string& name) {
    impl->writer().setConstantSpecPkgName(name);
}
void ArxmlExporter::setImplementationPkgName(const std::u16string& name) {
    impl->writer().setImplementationPkgName(name);
}
void ArxmlExporter::setCodeDescriptorFiles(Krel::Sequence<Krel::String> files) {
    impl->writer().setCodeDescriptorFiles(files);
}
void ArxmlExporter::setMaxShortNameLength(unsigned int length) { impl->writer().setMaxShortNameLength(length); }

void ArxmlExporter::mapQnameToAutosarPath(const std::u16string& qualifiedName, const std::u16string& path,
                                          const std::u16string& role) {
    impl->writer().mapQnameToAutosarPath(qualifiedName, path, Krel::String(role));
}

void ArxmlExporter::mapNamedElementToAutosarPath(const Velmora::metamodel::foundation::NamedElement& element,
                                                 const std::u16string& path, const std::u16string& role) {
    impl->writer().mapNamedElementToAutosarPath(element, path, Krel::String(role));
}

void ArxmlExporter::split(Krel::Sequence<Krel::ClassObject> objects, const std::u16string& fileName,
                          const std::u16string& role) {
    impl->writer().split(objects, fileName, Krel::String(role));
    impl->splitFiles.insert(fileName);
}

void ArxmlExporter::split(Krel::Sequence<Krel::String> qualifiedNames, const std::u16string& fileName,
                          const std::u16string& role) {
    impl->writer().split(qualifiedNames, fileName, Krel::String(role));
    impl->splitFiles.insert(fileName);
}

bool ArxmlExporter::write(Krel::Model model, const std::u16string& fileName,
                          Krel::Serializer::XmiWriterFactory& factory) {
    impl->writer();  // an exporter that has written has no writer any more
    KREL_ASSERT_AT("arxml/ArxmlExporter", 54, model.isValid() && model.getTopObject().isValid(),
                   "Failed to serialize model: Model is invalid!");

    // Every writer made below lives until write returns.
    std::vector<boost::shared_ptr<Krel::Serializer::XmiWriter>> writers;
    Krel::Serializer::XmiWriterSettings settings;
    settings.setFormat(Krel::Serializer::XmiFormat(3));
    settings.setExportFlag(true);

    // From here on the factory owns the writer, whatever happens next.
    ArxmlWriteTransformer* transformer = impl->transformer.release();
    factory.prependTransformer(transformer);

    const auto createWriter = [&]() {
        writers.emplace_back(factory.createXmiWriter(settings));
        auto* writer = dynamic_cast<Krel::Serializer::TransformingXmiWriter*>(writers.back().get());
        KREL_ASSERT(writer != nullptr, "The writer factory did not create a transforming writer");
        writer->setContextSequenceCreator(
            boost::bind(&Transforms::ArxmlWriteTransformerBase::contextSequenceCreator, transformer,
                        boost::placeholders::_1, boost::placeholders::_2));
        return writer;
    };

    Krel::Serializer::TransformingXmiWriter* main = createWriter();
    transformer->setTransformingWriter(main);
    std::vector<std::pair<std::string, std::string>> files{
        {bx::i18n::to_string(absoluteNativePath(fileName)), bx::i18n::to_string(fileName)}};
    for (const std::u16string& name : impl->splitFiles) {
        Krel::Serializer::TransformingXmiWriter* additional = createWriter();
        transformer->setAdditionalWriter(name, additional, absoluteNativePath(name));
        files.emplace_back(bx::i18n::to_string(absoluteNativePath(name)), bx::i18n::to_string(name));
    }
    const CannotWriteMessages messages(std::move(files));
    return main->write(Krel::String(absoluteNativePath(fileName)), model);
}

} // namespace mmArplatform
