#include "Tools/SkinArt/LegalFiles.h"

#include "Tools/SkinArt/OutputFile.h"

#include "Pellix/Audio/DSP/ProductCopyright.h"
#include "Pellix/System/ReadRegularFile.h"

namespace Tools
{
namespace SkinArt
{

namespace
{

// A copyright file larger than this is not a copyright file.
constexpr size_t kMaxCopyrightBytes = 4u << 20;

// Splits on '|' and drops empty pieces: "a|b" gives a and b, "a||b" and "|a|b|" give the same, and
// an empty string gives no names.
std::vector<std::string> SplitPackages(const char* packages)
{
	std::vector<std::string> names;
	std::string text = packages;
	size_t start = 0;
	// The <= lets the piece after the last '|' be read; start then passes the end and the loop
	// stops.
	while (start <= text.size())
	{
		size_t end = text.find('|', start);
		if (end == std::string::npos)
			end = text.size();
		if (end > start)
			names.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return names;
}

// A package name as Debian allows it, so that it can name a file.
bool IsPackageName(const std::string& name)
{
	// Only lowercase letters, digits, '+', '-' and '.', no leading dot and at most 128 characters,
	// so a name holds no '/' and cannot be "." or "..", and the paths built from it stay one level
	// below docRoot and Legal/Debian.
	if (name.empty() || name.size() > 128 || name[0] == '.')
		return false;
	for (char c : name)
		if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
			return false;
	return true;
}

} // namespace

// Built on the first call and returned by reference for the rest of the run; THIRD-PARTY.txt lists
// the entries in this order within each group, and several entries may name the same package.
const std::vector<SThirdPartyLibrary>& GetThirdPartyLibraries()
{
	static const std::vector<SThirdPartyLibrary> s_Libraries = {
	    {"libxerces-c-3.2.so", "Xerces-C++ XML parser", "Apache License 2.0", "libxerces-c3.2|libxerces-c3.2t64", true},
	    {"libantlr3c-3.4.so.0", "ANTLR 3 C run time", "BSD 3-clause licence", "libantlr3c-3.4-0", true},
	    {"libtinyxml.so.2.6.2", "TinyXML", "zlib licence", "libtinyxml2.6.2v5", true},
	    {"libcairo.so.2", "Cairo graphics", "GNU LGPL 2.1 or Mozilla Public License 1.1", "libcairo2", true},
	    {"libpixman-1.so.0", "pixman", "MIT licence", "libpixman-1-0", true},
	    {"libfontconfig.so.1", "Fontconfig", "MIT-style licence", "libfontconfig1", true},
	    {"libfreetype.so.6", "FreeType", "FreeType Project Licence or GNU GPL 2", "libfreetype6", true},
	    {"libpng16.so.16", "libpng", "libpng licence", "libpng16-16|libpng16-16t64", true},
	    {"libjpeg.so.62", "libjpeg-turbo", "IJG licence and BSD 3-clause licence", "libjpeg62-turbo", true},
	    {"libOSMesa.so.8", "Mesa off-screen rendering (OSMesa)", "MIT licence", "libosmesa6", true},
	    {"libGLU.so.1", "Mesa OpenGL utility library (GLU)", "SGI Free Software License B 2.0", "libglu1-mesa", true},
	    {"libOpenGL.so.0", "GL vendor-neutral dispatch library, OpenGL", "MIT-style licence", "libopengl0", false},
	    {"libGLdispatch.so.0", "GL vendor-neutral dispatch library", "MIT-style licence", "libglvnd0", false},
	    {"libz.so.1", "zlib", "zlib licence", "zlib1g", false},
	    {"libstdc++.so.6", "GNU C++ library", "GNU GPL 3 with the GCC Runtime Library Exception", "libstdc++6", true},
	    {"libgcc_s.so.1", "GCC support library", "GNU GPL 3 with the GCC Runtime Library Exception", "libgcc-s1", true},
	    {"libc.so.6", "GNU C library", "GNU LGPL 2.1 or later", "libc6", true},
	    {"libm.so.6", "GNU C library, mathematics", "GNU LGPL 2.1 or later", "libc6", true},
	    {"libresolv.so.2", "GNU C library, resolver", "GNU LGPL 2.1 or later", "libc6", false},
	    {"libxcb.so.1", "XCB", "MIT licence", "libxcb1", false},
	    {"libxcb-shm.so.0", "XCB shared memory extension", "MIT licence", "libxcb-shm0", false},
	    {"libxcb-render.so.0", "XCB render extension", "MIT licence", "libxcb-render0", false},
	    {"libXrender.so.1", "X Rendering Extension library", "MIT licence", "libxrender1", false},
	    {"libX11.so.6", "X11 client library", "MIT/X11 licence", "libx11-6", true},
	    {"libXext.so.6", "X11 extensions library", "MIT/X11 licence", "libxext6", false},
	    {"libXau.so.6", "X11 authorisation library", "MIT/X11 licence", "libxau6", false},
	    {"libXdmcp.so.6", "X11 display manager control library", "MIT/X11 licence", "libxdmcp6", false},
	    {"libexpat.so.1", "Expat XML parser", "MIT licence", "libexpat1", false},
	    {"libbrotlidec.so.1", "Brotli decoder", "MIT licence", "libbrotli1", false},
	    {"libbrotlicommon.so.1", "Brotli common library", "MIT licence", "libbrotli1", false},
	    {"libcurl-gnutls.so.4", "libcurl", "curl licence (MIT-style)", "libcurl3-gnutls|libcurl3t64-gnutls", false},
	    {"libicuuc.so.72", "ICU common library", "Unicode licence", "libicu72", false},
	    {"libicudata.so.72", "ICU data", "Unicode licence", "libicu72", false},
	    {"libnghttp2.so.14", "nghttp2", "MIT licence", "libnghttp2-14", false},
	    {"libidn2.so.0", "GNU libidn2", "GNU LGPL 3 or later, or GNU GPL 2 or later", "libidn2-0", false},
	    {"librtmp.so.1", "librtmp", "GNU LGPL 2.1 or later", "librtmp1", false},
	    {"libssh2.so.1", "libssh2", "BSD 3-clause licence", "libssh2-1|libssh2-1t64", false},
	    {"libpsl.so.5", "libpsl", "MIT licence", "libpsl5|libpsl5t64", false},
	    {"libnettle.so.8", "Nettle", "GNU LGPL 3 or later, or GNU GPL 2 or later", "libnettle8|libnettle8t64", false},
	    {"libhogweed.so.6", "Nettle public-key library", "GNU LGPL 3 or later, or GNU GPL 2 or later", "libhogweed6|libhogweed6t64", false},
	    {"libgnutls.so.30", "GnuTLS", "GNU LGPL 2.1 or later", "libgnutls30|libgnutls30t64", false},
	    {"libgmp.so.10", "GNU MP", "GNU LGPL 3 or later, or GNU GPL 2 or later", "libgmp10", false},
	    {"libunistring.so.2", "GNU libunistring", "GNU LGPL 3 or later, or GNU GPL 2 or later", "libunistring2", false},
	    {"libtasn1.so.6", "GNU libtasn1", "GNU LGPL 2.1 or later", "libtasn1-6", false},
	    {"libp11-kit.so.0", "p11-kit", "BSD 3-clause licence", "libp11-kit0", false},
	    {"libcrypto.so.3", "OpenSSL crypto library", "Apache License 2.0", "libssl3|libssl3t64", false},
	    {"libgssapi_krb5.so.2", "MIT Kerberos GSS-API library", "MIT Kerberos licence", "libgssapi-krb5-2", false},
	    {"libkrb5.so.3", "MIT Kerberos", "MIT Kerberos licence", "libkrb5-3", false},
	    {"libk5crypto.so.3", "MIT Kerberos crypto library", "MIT Kerberos licence", "libk5crypto3", false},
	    {"libkrb5support.so.0", "MIT Kerberos support library", "MIT Kerberos licence", "libkrb5support0", false},
	    {"libcom_err.so.2", "common error description library", "MIT-style licence", "libcom-err2", false},
	    {"libkeyutils.so.1", "keyutils", "GNU LGPL 2.1 or later", "libkeyutils1", false},
	    {"libldap-2.5.so.0", "OpenLDAP", "OpenLDAP Public License", "libldap-2.5-0", false},
	    {"liblber-2.5.so.0", "OpenLDAP BER library", "OpenLDAP Public License", "libldap-2.5-0", false},
	    {"libsasl2.so.2", "Cyrus SASL", "BSD-style licence", "libsasl2-2", false},
	    {"libzstd.so.1", "Zstandard", "BSD 3-clause licence or GNU GPL 2", "libzstd1", false},
	    {"libbsd.so.0", "libbsd", "BSD-style licences", "libbsd0", false},
	    {"libmd.so.0", "libmd", "BSD 3-clause and ISC licences", "libmd0", false},
	    {"libglapi.so.0", "Mesa GL API dispatch library", "MIT licence", "libglapi-mesa", false},
	    {"libLLVM-15.so.1", "LLVM (Mesa's shader compiler)", "Apache License 2.0 with LLVM exceptions", "libllvm15", false},
	    {"libedit.so.2", "libedit", "BSD 3-clause licence", "libedit2", false},
	    {"libz3.so.4", "Z3 theorem prover", "MIT licence", "libz3-4", false},
	    {"libtinfo.so.6", "ncurses terminal information library", "MIT-style licence", "libtinfo6", false},
	    {"libxml2.so.2", "libxml2", "MIT licence", "libxml2", false},
	    {"liblzma.so.5", "XZ Utils compression library", "public domain (0BSD)", "liblzma5", false},
	    {"libffi.so.8", "libffi", "MIT licence", "libffi8", false},
	};
	return s_Libraries;
}

std::string MakeNoticeText(const std::string& version)
{
	std::string text = "Rurideza Bandora " + version + "\n";
	text += "Mid/Side Parametric Equalizer\n\n";
	text += std::string(Pellix::Audio::DSP::GetProductCopyright()) + "\n\n";
	text += "The plug-in uses libraries of others, each under its own licence: THIRD-PARTY.txt names them,\n";
	text += "and the folder \"Debian\" holds the copyright files of their packages.\n";
	return text;
}

std::string MakeThirdPartyText()
{
	std::string text = "Libraries the plug-in module loads\n\n";
	// Called twice, the lambda lists only the entries whose m_Direct equals its argument, in table
	// order, so each library appears once, in the first or the second group.
	const auto list = [&text](bool direct) {
		for (const SThirdPartyLibrary& library : GetThirdPartyLibraries())
		{
			if (library.m_Direct != direct)
				continue;
			text += std::string(library.m_Soname) + "\n";
			// Each entry is three lines: the soname, then indented its project and licence, then
			// its packages.
			text += "    " + std::string(library.m_Project) + "; " + library.m_Licence + "\n";
			text += "    Debian package: ";
			const std::vector<std::string> packages = SplitPackages(library.m_Packages);
			// Alternatives are joined with " or ": "a|b" is written "a or b"; a field that splits
			// to nothing leaves the text after the label empty.
			for (size_t i = 0; i < packages.size(); ++i)
				text += (i == 0 ? "" : " or ") + packages[i];
			text += "\n";
		}
	};
	text += "Called by the plug-in:\n\n";
	list(true);
	text += "\nLoaded by the libraries above:\n\n";
	list(false);
	text += "\nThe full copyright and licence texts are in the folder \"Debian\", one file per package,\n";
	text += "as the package was installed where this plug-in was built.\n";
	return text;
}

bool WriteLegalFiles(const std::string& dataFolder, const std::string& version, const std::string& docRoot,
                     std::string& error)
{
	// Folders are made before any file is written; if MakeFolders fails, its message is left in
	// error and nothing is written.
	const std::string legal = dataFolder + "/Legal";
	if (!MakeFolders(legal + "/Debian", error))
		return false;
	if (!WriteFileIfChanged(legal + "/NOTICE.txt", MakeNoticeText(version), error) ||
	    !WriteFileIfChanged(legal + "/THIRD-PARTY.txt", MakeThirdPartyText(), error))
		return false;
	// Packages already copied, searched linearly for each candidate.
	std::vector<std::string> done;
	for (const SThirdPartyLibrary& library : GetThirdPartyLibraries())
	{
		// Alternatives are tried in order until one is copied or found in done: with "x|y" and x
		// not installed, y is copied instead.
		for (const std::string& package : SplitPackages(library.m_Packages))
		{
			// A name that fails the check is never joined into a path; the next alternative is
			// tried.
			if (!IsPackageName(package))
				continue;
			bool seen = false;
			for (const std::string& name : done)
				seen = seen || name == package;
			// Already copied for an earlier library, as when several entries share one package;
			// the remaining alternatives are not tried.
			if (seen)
				break;
			std::vector<char> content;
			const std::string source = docRoot + "/" + package + "/copyright";
			// Any result other than kFileReadOK moves on to the next alternative with no error;
			// the read is limited to kMaxCopyrightBytes, 4 MiB.
			if (Pellix::System::ReadRegularFile(source.c_str(), kMaxCopyrightBytes, content) !=
			    Pellix::System::kFileReadOK)
				continue;
			// Recorded before the write; a write failure returns at once with the message
			// WriteFileIfChanged left in error.
			done.push_back(package);
			// The bytes are copied unchanged, into a file named after the package with ".txt"
			// added.
			if (!WriteFileIfChanged(legal + "/Debian/" + package + ".txt", std::string(content.begin(), content.end()),
			                        error))
				return false;
			break;
		}
	}
	return true;
}

} // namespace SkinArt
} // namespace Tools
