/*
 * Serializes a value tree to XML text by appending to one string. The Writer class recurses
 * through containers, with each level passing a depth that sets the number of tabs; the public
 * functions wrap it in a header and footer or expose single pieces. value() expects its opening
 * tag's indentation to be in place already, whereas entry() writes its own. Invalid text or dates
 * surface as exceptions during the walk, so a string passed to the append functions may then hold
 * partial output.
 */
#include "VLPlistWriter.h"

#include "VLAtomicFile.h"
#include "VLPlistScalars.h"

#include <stdexcept>

namespace
{

void appendEscaped(std::string& out, const std::string& text)
{
    // Checked before any character is appended. The loop below can then go byte by byte, since
    // every byte of a multi-byte character is 0x80 or above and matches no case.
    if (VLPlistScalars::validUtf8Prefix(text) != text.size())
        throw std::invalid_argument("property-list text that is not UTF-8");
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&#38;";
            break;
        case '<':
            out += "&#60;";
            break;
        case '>':
            // XML does not allow "]]>" in character data, so escaping every '>' rules that out.
            out += "&#62;";
            break;
        case '\r':
            out += "&#13;";
            break; // a raw CR would read back as a line end
        case '\0':
            throw std::invalid_argument("property-list text with a NUL character");
        default:
            out += c;
        }
    }
}

class Writer
{
public:
    explicit Writer(std::string& target) : out(target) {}

    // A reference to the caller's string, which must outlive the Writer.
    std::string& out;

    void entry(const std::string& key, const VLPlistValue& item, size_t depth)
    {
        using Type = VLPlistValue::Type;
        indent(depth);
        out += "<key>";
        appendEscaped(out, key);
        out += "</key>";
        // Data counts as a container here because its base64 lines also put the closing tag on a
        // line of its own.
        const bool container =
            item.type() == Type::Dict || item.type() == Type::Array || item.type() == Type::Data;
        if (container) {
            out += '\n';
            indent(depth);
        }
        value(item, depth);
    }

    void value(const VLPlistValue& value, size_t depth)
    {
        using Type = VLPlistValue::Type;
        switch (value.type()) {
        case Type::String:
            out += "<string>";
            appendEscaped(out, value.asString());
            out += "</string>\n";
            return;
        case Type::Integer:
            out += "<integer>" + VLPlistScalars::formatInteger(value.asInteger()) + "</integer>\n";
            return;
        case Type::Real:
            out += "<real>" + VLPlistScalars::formatReal(value.asReal()) + "</real>\n";
            return;
        case Type::Boolean:
            out += value.asBoolean() ? "<true/>\n" : "<false/>\n";
            return;
        case Type::Date:
            out += "<date>" + VLPlistScalars::formatDate(value.asDate()) + "</date>\n";
            return;
        case Type::Data:
            out += "<data>\n";
            // The base64 lines sit at the depth of the <data> tag itself, not one deeper as array
            // items do.
            out += VLPlistScalars::encodeBase64(value.asData(), std::string(depth, '\t'), 72);
            indent(depth);
            out += "</data>\n";
            return;
        case Type::Array:
            out += "<array>\n";
            for (const VLPlistValue& item : value.asArray()) {
                indent(depth + 1);
                // The parameter hides the method of the same name, hence the explicit this.
                this->value(item, depth + 1);
            }
            indent(depth);
            out += "</array>\n";
            return;
        case Type::Dict:
            out += "<dict>\n";
            for (const auto& [key, item] : value.asDict())
                entry(key, item, depth + 1);
            indent(depth);
            out += "</dict>\n";
            return;
        }
    }

    void indent(size_t depth) { out.append(depth, '\t'); }
};

} // namespace

std::string VLPlistWriter::header()
{
    // The declared encoding holds because appendEscaped refuses strings and keys that are not
    // UTF-8.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string VLPlistWriter::footer()
{
    return "</plist>\n";
}

void VLPlistWriter::appendValue(std::string& out, const VLPlistValue& value, size_t depth)
{
    Writer writer(out);
    // value() leaves the first line's indentation to its caller.
    writer.indent(depth);
    writer.value(value, depth);
}

void VLPlistWriter::appendEntry(std::string& out, const std::string& key, const VLPlistValue& value,
                                size_t depth)
{
    Writer(out).entry(key, value, depth);
}

std::string VLPlistWriter::write(const VLPlistValue& value)
{
    std::string out = header();
    // The root sits at depth 0, so its children are written at depth 1, the depth a streaming
    // caller passes for them.
    Writer(out).value(value, 0);
    out += footer();
    return out;
}

void VLPlistWriter::writeFile(const std::string& path, const VLPlistValue& value)
{
    // The full text is built before the file function is called, so a value that cannot be written
    // throws before that call.
    VLAtomicFileWrite(path, write(value));
}
