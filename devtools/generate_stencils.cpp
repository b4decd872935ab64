// np-generate-stencils SOURCES OUTPUT: writes the stencil model recipes (content/models/
// stencils.json) from their sources (content/stencil_patterns.json). A developer command, run
// when the patterns change; the game never assembles stencils while playing.
#include <fstream>
#include <iostream>
#include <sstream>

#include "nail_model/automatic_nail_art_generation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: np-generate-stencils content/stencil_patterns.json content/models/stencils.json\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "np-generate-stencils: cannot read " << argv[1] << "\n";
        return 2;
    }
    try {
        const nlohmann::json sources = nlohmann::json::parse(in);
        const std::string text = NailArt::AutomaticNailArtGeneration::FromSources(sources).CreateNailArtPrefabText();
        std::ofstream out(argv[2], std::ios::trunc);
        out << text;
        if (!out.flush()) {
            std::cerr << "np-generate-stencils: cannot write " << argv[2] << "\n";
            return 4;
        }
    } catch (const std::exception& e) {
        std::cerr << "np-generate-stencils: " << argv[1] << ": " << e.what() << "\n";
        return 3;
    }
    std::cout << "np-generate-stencils: wrote " << argv[2] << "\n";
    return 0;
}
