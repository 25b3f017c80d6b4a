// The maker's rights notice, shown in the banner and on the credits page.
#pragma once

const char rights_notice[] = "Copyright (c) Velmont. All rights reserved.";
