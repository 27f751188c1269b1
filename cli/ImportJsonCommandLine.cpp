/*
 * Turns a JSON description into a glowshow file. readInput fills a byte array from standard input
 * or a named file, glowjson::readJson builds the document from it, and writeGlowFileForCommand
 * writes the result. Each failure prints one line on `err` naming its source and returns 1 before
 * anything is written.
 */
#include "cli/ImportJsonCommandLine.h"

#include "files/GlowFileIO.h"
#include "glowjson/GlowJson.h"

#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace editor {

namespace {

bool readInput(const QString &in, std::istream &input, QByteArray &json, std::ostream &err)
{
    // Only bad() is checked after reading the stream to its end, so an empty standard input gives
    // an empty JSON text for readJson to judge.
    if (in == QLatin1String("-")) {
        const std::string text((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
        if (input.bad()) {
            err << "standard input: cannot be read\n";
            return false;
        }
        json = QByteArray::fromStdString(text);
        return true;
    }
    QFile file(in);
    // A directory is refused before opening, and the message says so instead of giving the open
    // error.
    if (QFileInfo(in).isDir() || !file.open(QIODevice::ReadOnly)) {
        err << in.toStdString() << ": cannot be read"
            << (QFileInfo(in).isDir() ? std::string(" (a directory)") : ": " + file.errorString().toStdString())
            << '\n';
        return false;
    }
    json = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        err << in.toStdString() << ": " << file.errorString().toStdString() << '\n';
        return false;
    }
    return true;
}

} // namespace

int importJsonCommand(const QString &in, const QString &out, std::istream &input, std::ostream &err)
{
    QByteArray json;
    if (!readInput(in, input, json, err))
        return 1;
    model::TDocument doc;
    try {
        doc = glowjson::readJson(json);
    } catch (const glowjson::JsonError &e) {
        err << (in == QLatin1String("-") ? std::string("standard input") : in.toStdString()) << ": " << e.what()
            << '\n';
        return 1;
    }
    // Checked only after the JSON parsed, so a bad input is reported first; a directory as OUT
    // never reaches the writer.
    if (QFileInfo(out).isDir()) {
        err << out.toStdString() << ": is a directory, not a file\n";
        return 1;
    }
    return writeGlowFileForCommand(doc, out, err);
}

} // namespace editor
