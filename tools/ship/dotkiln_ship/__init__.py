"""What the shipped files are made with: the input kit (its fonts, table,
headers, templates, configurations and NOTICE), the package's copyright file
and the Windows zip's notices, and the BDF and card readers they need."""
